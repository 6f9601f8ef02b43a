#pragma once
// The tavirkon command line: the subcommands reaction, species, water, run,
// db and plot over the typed interface. Exit status 0 on success, 1 when a
// computation or a file is refused, 2 on a usage error.
namespace tavirkon::cli {

int run_command_line(int argc, char** argv);

}  // namespace tavirkon::cli
