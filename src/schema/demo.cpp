// Placeholder until the demo restaurant lands.
#include "schema/schema.h"
namespace tamzo::schema {
db::Status loadDemo(db::Database&) { return db::Status::success(); }
}
