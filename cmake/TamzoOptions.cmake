# Options every target of the project shares: warnings, Qt's safety defines.
add_library(tamzo_options INTERFACE)
target_compile_features(tamzo_options INTERFACE cxx_std_20)
target_compile_options(tamzo_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
# The project's own code builds without warnings; a new compiler's new
# warnings can be let through with -DTAMZO_WERROR=OFF.
option(TAMZO_WERROR "Treat warnings in the project's own code as errors" ON)
if(TAMZO_WERROR)
  target_compile_options(tamzo_options INTERFACE -Werror)
endif()

# The sanitizer configuration (its own build folder, build-asan/): every
# target of the project with AddressSanitizer and UndefinedBehaviorSanitizer;
# undefined behaviour stops the program like a memory error.
option(TAMZO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# Fuzzing with libFuzzer (clang only): the fuzz targets in tests/fuzz become
# libFuzzer programs and everything they link is instrumented for it.
option(TAMZO_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)
if(TAMZO_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "TAMZO_FUZZ needs clang (CXX=clang++); with ${CMAKE_CXX_COMPILER_ID} the fuzz targets run "
                      "as plain seeded ctest cases without it")
endif()
if(TAMZO_SANITIZE OR TAMZO_FUZZ)
  set(TAMZO_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  if(TAMZO_FUZZ)
    list(APPEND TAMZO_SANITIZERS -fsanitize=fuzzer-no-link)
  endif()
  target_compile_options(tamzo_options INTERFACE ${TAMZO_SANITIZERS})
  target_link_options(tamzo_options INTERFACE ${TAMZO_SANITIZERS})
endif()
target_compile_definitions(tamzo_options INTERFACE
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_DISABLE_DEPRECATED_UP_TO=0x060000)

# Every library of the project named in LIBS must exist once the whole project
# is read: a missing one stops the configuration with its name instead of
# being left out or turned into a plain -l flag. Checked at the end, so
# folders may be added in any order.
function(tamzo_require_targets user)
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "^tamzo")
      cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _tamzo_check_target \
                     [[${user}]] [[${lib}]] [[${CMAKE_CURRENT_SOURCE_DIR}]])")
    endif()
  endforeach()
endfunction()
function(_tamzo_check_target user lib folder)
  if(NOT TARGET ${lib})
    message(FATAL_ERROR "${user} (${folder}) needs ${lib}, which is not defined: is its folder added, "
                        "and does it have source files?")
  endif()
endfunction()

# A library of the project: unity build and Qt's precompiled headers keep a cold
# build on two cores short. The clang-tidy configuration turns both off
# (-DTAMZO_UNITY_BUILD=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON) so every
# source file has its own compile command.
option(TAMZO_UNITY_BUILD "Build the libraries as unity builds" ON)
function(tamzo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "${name}: no source files were found in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  tamzo_require_targets(${name} ${ARG_PUBLIC_LIBS} ${ARG_PRIVATE_LIBS})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC tamzo_options ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${TAMZO_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 16)
  target_precompile_headers(${name} PRIVATE <QtCore/QString> <QtCore/QVariant> <QtCore/QDateTime> <vector> <optional>)
endfunction()
