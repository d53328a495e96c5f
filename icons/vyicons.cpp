#include "vyicons.h"

#include <QtGlobal>

// Outside any namespace, as the resource initialiser requires.
static void initIconResources()
{
    Q_INIT_RESOURCE(vyicons);
}

void vyInitIcons()
{
    static bool done = false;
    if (!done) {
        initIconResources();
        done = true;
    }
}
