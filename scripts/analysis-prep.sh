# Sourced by the static checks (scripts/tidy.sh, scripts/clazy.sh): prepares
# the build folder whose compile commands they check the sources with, and
# lists the sources.
# The folder (build-tidy/, TAMZO_TIDY_DIR) is configured without unity build
# and precompiled headers so every source has its own compile command. Nothing
# of the project is compiled there: only what the sources include but the
# checkout does not hold is made first,
#  - Qt's moc/uic output, by running each target's automatic moc step on its
#    own (building the *_autogen targets through ninja would build every
#    library they link first), and
#  - any header or source a custom command generates, by building just that
#    file (and whatever tool makes it).
#
#   analysis_prepare NAME [FILE…]
# prefixes its messages with NAME, stops the script (exit 2) when the folder
# cannot be prepared, and sets
#   top    the checkout,
#   build  the prepared folder (with compile_commands.json),
#   files  the given files, or every .cpp of src/, apps/ and resources/.

analysis_fail() { echo "$analysis_name: $*" >&2; exit 2; }

analysis_prepare() {
  analysis_name="$1"
  shift
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  cd "$top"
  command -v ninja >/dev/null || analysis_fail "ninja is not installed (scripts/deps.sh)"
  build="${TAMZO_TIDY_DIR:-$top/build-tidy}"
  mkdir -p "$build"

  # Configured every run (a few seconds) so new files get their compile command.
  if ! cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAMZO_UNITY_BUILD=OFF \
       -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DTAMZO_WERROR=OFF -DTAMZO_BUILD_BENCH=OFF \
       -DTAMZO_BUILD_TESTS=OFF >"$build/configure.log" 2>&1; then
    cat "$build/configure.log" >&2
    analysis_fail "the project could not be configured in $build"
  fi
  [ -f "$build/compile_commands.json" ] || analysis_fail "no compile_commands.json in $build"

  # Qt's automatic moc/uic step of every target, without its dependencies.
  local infos generated info targetdir config
  mapfile -t infos < <(find "$build" -path '*/CMakeFiles/*_autogen.dir/AutogenInfo.json' | sort)
  config="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
  : >"$build/autogen.log"
  for info in "${infos[@]}"; do
    targetdir="${info%/CMakeFiles/*}"
    if ! (cd "$targetdir" && cmake -E cmake_autogen "$info" "$config") >>"$build/autogen.log" 2>&1; then
      cat "$build/autogen.log" >&2
      analysis_fail "Qt's moc/uic step failed for $info"
    fi
  done

  # Headers and sources made by custom commands (configure_file's output is
  # already there after configuring).
  mapfile -t generated < <(ninja -C "$build" -t targets all |
    sed -n 's/^\(.*\.\(h\|hh\|hpp\|hxx\|inc\|ipp\|c\|cc\|cpp\|cxx\)\): CUSTOM_COMMAND$/\1/p' |
    grep -v '_autogen/' || true)
  if [ ${#generated[@]} -gt 0 ] && ! ninja -C "$build" "${generated[@]}" >"$build/generated.log" 2>&1; then
    cat "$build/generated.log" >&2
    analysis_fail "generated files could not be made: ${generated[*]}"
  fi
  echo "$analysis_name: moc/uic for ${#infos[@]} targets, ${#generated[@]} other generated files"

  if [ $# -gt 0 ]; then
    files=("$@")
  else
    mapfile -t files < <(git ls-files -- src apps resources | grep -E '\.cpp$')
  fi
  echo "$analysis_name: ${#files[@]} files"
}
