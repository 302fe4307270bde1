// The autobattle program; everything it does is in app/app.cpp.
#include "app/app.h"

int main(int argc, char** argv) { return app::runMain(argc, argv); }
