// The point-of-sale program.
#include "core/config_store.h"
#include "printing/fileaccess_start.h"
#include "signin/startup.h"

int main(int argc, char** argv)
{
    tamzo::printing::tightenFileAccessAtStart(tamzo::ConfigStore());
    return tamzo::signin::runPointOfSale(argc, argv);
}
