// The point-of-sale program.
#include "core/config_store.h"
#include "printing/fileaccess_start.h"
#include "signin/startup.h"
#include "ui/design.h"

#include <cstdio>
#include <cstring>

namespace {

// Printed only for --help or -h, on standard output, and the program then exits with 0; other
// unknown arguments are not reported and are simply ignored.
const char* const kUsage =
    "Usage: TAMZO [--kiosk [--autostart]] | --caller-id\n"
    "The restaurant point-of-sale program.\n"
    "\n"
    "  --kiosk      full screen without window decorations or a pointer (a touch terminal)\n"
    "  --autostart  started at login: run only when this machine's configuration has\n"
    "               KIOSK=S:1 under Software\\KELDO\\TAMZOPOS\\POS, else exit at once\n"
    "  --caller-id  the caller-ID window (shown by the TAMZO already running here,\n"
    "               else on its own)\n"
    "  --help       this text\n";

}  // namespace

int main(int argc, char** argv)
{
    bool kiosk = false;
    bool autostart = false;
    // The arguments are read left to right and the first --help, -h or --caller-id decides at
    // once. For example, "TAMZO --caller-id --help" opens the caller-ID window, while "TAMZO
    // --help --caller-id" prints the usage. Flags after --caller-id are never seen.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--kiosk") == 0) kiosk = true;
        if (std::strcmp(argv[i], "--autostart") == 0) autostart = true;
        if (std::strcmp(argv[i], "--caller-id") == 0) return tamzo::signin::runCallerIdWindow(argc, argv);
    }
    const tamzo::ConfigStore config;
    // With --autostart, the KIOSK text under the POS key must be exactly "1". Otherwise the
    // program exits with 0 before the kiosk mode or file access is touched. Without --autostart,
    // the setting is not read at all.
    if (autostart && config.readText(tamzo::kPosKey.toString(), QStringLiteral("KIOSK")) != u"1") return 0;
    tamzo::ui::setKioskMode(kiosk);
    // Both settings are applied before runPointOfSale, so they are in place before the
    // point-of-sale program starts.
    tamzo::printing::tightenFileAccessAtStart(config);
    return tamzo::signin::runPointOfSale(argc, argv);
}
