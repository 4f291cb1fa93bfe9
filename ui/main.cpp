#include "ui/application.h"

int main(int argc, char** argv) {
    // 0 when the build has the update check off (the target trelomat_update_switch says which).
    trelomat::runProgram(argc, argv, TRELOMAT_UPDATE_CHECK != 0);
}
