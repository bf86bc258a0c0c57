/*
 * Tightens file access at start-up for the configuration, the spool root and the SQLite database
 * file.
 */
#include "printing/fileaccess_start.h"

#include "core/config_store.h"
#include "core/db/location.h"
#include "core/fileaccess.h"
#include "printing/printers.h"

namespace tamzo::printing {

void tightenFileAccessAtStart(const ConfigStore& config)
{
    const db::ConnectionInfo info = db::configuredConnection(config);
    QStringList files;
    // Only an SQLite database with a path adds a file; other engines add none.
    if (info.engine == db::Engine::SQLite && !info.path.isEmpty()) files << info.path;
    fileaccess::tightenAtStart(config, {Printing::defaultSpoolRoot(config)}, files);
}

}  // namespace tamzo::printing
