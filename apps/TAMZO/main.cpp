// The point-of-sale program.
#include "signin/startup.h"

int main(int argc, char** argv)
{
    return tamzo::signin::runPointOfSale(argc, argv);
}
