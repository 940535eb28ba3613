/*
 * Passes the arguments after the program name to runApplication and returns its exit code.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "app/application.hpp"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  return fareway::runApplication(args, std::cout, std::cerr);
}
