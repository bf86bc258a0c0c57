#pragma once
// Start-up of TAMZO and tamzo-admin: the configuration folder, the SQLite
// database (with the folder it lies in) and the spool root lose any access
// beyond their owner's and the shared group's (see core/fileaccess.h).

namespace tamzo {
class ConfigStore;
namespace printing {

void tightenFileAccessAtStart(const ConfigStore& config);

}  // namespace printing
}  // namespace tamzo
