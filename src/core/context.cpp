/*
 * Builds the program-wide context. Its Database is made from the connection_ member, which the
 * header declares before database_, so that member is already filled when the Database is built.
 */
#include "core/context.h"

namespace tamzo {

AppContext::AppContext(db::ConnectionInfo connection, ConfigStore config)
    : connection_(std::move(connection)),
      database_(std::make_unique<db::Database>(connection_)),
      config_(std::move(config))
{}

}  // namespace tamzo
