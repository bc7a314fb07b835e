/*
 * Hands the command line to the application and returns its exit code.
 */
#include "app/game_app.hpp"

int main(int argc, char** argv) { return Valdrin::App::Main(argc, argv); }
