// TAVO: a race game for one to four players.
#include "shell/gameapp.h"

int main(int argc, char** argv) {
    tavo::CGameApp app(argc, argv);
    return app.Run();
}
