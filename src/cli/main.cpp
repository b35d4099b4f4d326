#include <iostream>

#include "Version.hpp"

int main() {
  std::cout << veldra::kVersion << "\n";
  return 0;
}
