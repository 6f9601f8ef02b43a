#pragma once
// What escapes a tool's work (memory exhausted, an error of the core, a fault
// of the program) ends the tool with one line on standard error and exit
// status 1, never with a terminate.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include "common/stop_run.h"

namespace tavirkon {

template <class Work>
int run_or_report(std::string_view tool, Work&& work) {
  try {
    return work();
  } catch (const RunStopped& stop) {  // laid out for the terminal: one line here
    std::cerr << tool << ": " << (stop.message.empty() ? std::string("the computation stopped") : one_line(stop.message))
              << '\n';
  } catch (const std::bad_alloc&) {
    std::cerr << tool << ": out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << tool << ": " << e.what() << '\n';
  } catch (...) {
    std::cerr << tool << ": an unexpected error\n";
  }
  return 1;
}

}  // namespace tavirkon
