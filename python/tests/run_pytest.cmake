# Runs the pytest tests of the Python package with the interpreter it was
# built for, from the build tree's package directory. Says "Python package
# tests skipped:", which CTest counts as a skipped test, when the package was
# not built or the interpreter lacks pytest or numpy.
if(NOT MODULE_BUILT)
  message("Python package tests skipped: the package was not built (pybind11-dev and python3-dev are needed)")
  return()
endif()
execute_process(COMMAND ${PYTHON} -c "import pytest, numpy" RESULT_VARIABLE _missing OUTPUT_QUIET ERROR_QUIET)
if(_missing)
  message("Python package tests skipped: ${PYTHON} lacks pytest or numpy (python3-pytest, python3-numpy)")
  return()
endif()

set(ENV{PYTHONPATH} ${PACKAGE_PATH})
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
set(ENV{MPLBACKEND} Agg)
set(ENV{TAVIRKON_SOURCE_DIR} ${SOURCE_DIR})
set(ENV{TAVIRKON_BINARY_DIR} ${BINARY_DIR})
set(ENV{TAVIRKON_REFERENCE_VALUES} ${REFERENCE})
if(PRELOAD)
  # The interpreter and numpy are not built with the sanitizers: only the
  # extension's own faults are of interest, and the interpreter's arenas
  # would read as leaks.
  set(ENV{LD_PRELOAD} ${PRELOAD})
  set(ENV{ASAN_OPTIONS} "detect_leaks=0:abort_on_error=1")
endif()
execute_process(COMMAND ${PYTHON} -m pytest -q -p no:cacheprovider ${TESTS} RESULT_VARIABLE _status)
if(NOT _status EQUAL 0)
  message(FATAL_ERROR "pytest failed (${_status})")
endif()
