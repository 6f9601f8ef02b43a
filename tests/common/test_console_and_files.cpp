// Console answers (framing, repeats, yes/no, end of input), the run stop, and
// opening files by name: the failure message, status NEW never overwriting,
// direct-access records, and the database look-up in the bundled directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>

#include "common/console.h"
#include "common/open_file.h"
#include "common/stop_run.h"
#include "support/scratch_directory.h"
#include "support/stop_capture.h"

namespace tavirkon {
namespace {

struct Answers {
  explicit Answers(const std::string& text) : in(text), console(in, out) {}
  std::istringstream in;
  std::ostringstream out;
  Console console;
};

TEST(Console, IntegerAnswerRepeatsThePromptUntilValid) {
  Answers a("x\n4\n\n   2 trailing words\n");
  const int answer = a.console.ask_integer({" pick:", "      1 = one"}, "the pick",
                                           [](int v) { return v == 1 || v == 2; });
  EXPECT_EQ(answer, 2);
  const std::string prompt = "\n pick:\n      1 = one\n\n";
  // "x" and the blank line say what was wrong; "4" is asked again silently.
  EXPECT_EQ(a.out.str(), prompt + "\n \"x\" is not a whole number; try again\n\n" + prompt + prompt +
                             "\n a whole number is needed; try again\n\n" + prompt);
}

TEST(Console, YesNoLooksAtTheFirstCharacterOnly) {
  Answers a("maybe\n\nYes please\nnope\n y\n");
  EXPECT_TRUE(a.console.ask_yes_no({" go? (y/n)"}, "go"));
  EXPECT_EQ(a.out.str(), std::string("\n go? (y/n)\n\n") + "\n go? (y/n)\n\n" + "\n go? (y/n)\n\n");
  EXPECT_FALSE(a.console.ask_yes_no({" go? (y/n)"}, "go"));
  EXPECT_THROW(a.console.ask_yes_no({" go? (y/n)"}, "go"), RunStopped);  // " y": first character is a blank
}

TEST(Console, EndOfInputStopsWithWhatWasAsked) {
  for (const char* text : {"", "abc\n", "\n\n"}) {
    Answers a(text);
    const std::string message = test::stop_message([&] { a.console.ask_integer({" pick:"}, "the pick"); });
    EXPECT_EQ(message, "\n end of input while waiting for the pick\n\n") << '"' << text << '"';
    // The stop is the run layer's to write: the console ends at its last prompt.
    const std::string out = a.out.str();
    EXPECT_TRUE(out.ends_with("\n pick:\n\n")) << out;
  }
}

// A stop is an error of the one family: kind stopped, what() its text
// without the framing, the framed text kept for the terminal.
TEST(StopRun, UnwindsAsAnErrorOfKindStopped) {
  struct Case {
    std::string message;
    bool in_tab;
    std::string what;
  };
  const Case cases[] = {
      {"", false, "the computation stopped"},
      {"\n\n", false, "the computation stopped"},
      {"\n error in CON file g.con, line 3:\n bad\n\n", true, "error in CON file g.con, line 3:\n bad"},
  };
  for (const Case& c : cases) {
    try {
      stop_run(c.message, c.in_tab);
      ADD_FAILURE() << "no stop";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::stopped);
      EXPECT_EQ(std::string(e.what()), c.what);
      const auto* stop = dynamic_cast<const RunStopped*>(&e);
      ASSERT_NE(stop, nullptr);
      EXPECT_EQ(stop->message, c.message);
      EXPECT_EQ(stop->message_in_tab, c.in_tab);
    }
  }
  static_assert(std::is_base_of_v<std::exception, RunStopped>);
}

// Each test works in a fresh current directory: file names are at most 20
// characters, so they are relative.
class OpenFile : public ::testing::Test {
 protected:
  test::ScratchDirectory dir_;
  std::ostringstream terminal_;
  FileStream file_;
};

TEST_F(OpenFile, FailuresWriteTheMessage) {
  test::write_file("there.txt", "x\n");
  struct Case {
    const char* name;
    int status, access, form;
    const char* reason;  // the line after the prescribed message, "" for none
  } cases[] = {
      {"missing.txt", status_old, access_sequential, form_formatted, " missing.txt does not exist\n"},
      {"there.txt", status_new, access_sequential, form_formatted,
       " there.txt already exists; an output file is never overwritten\n"},
      {"missing.dat", status_old, access_direct, form_formatted, " missing.dat does not exist\n"},
      {"", status_old, access_sequential, form_formatted, " no file name was given\n"},
      {"there.txt", 3, access_sequential, form_formatted, ""},  // invalid codes
      {"there.txt", status_old, 0, form_formatted, ""},
      {"there.txt", status_old, access_sequential, 2 + 1, ""},
      {".", status_new, access_sequential, form_formatted, " . already exists; an output file is never overwritten\n"},
      {".", status_old, access_sequential, form_formatted, " . is a directory\n"},
      {"nodir/x.tab", status_new, access_sequential, form_formatted, " the directory of nodir/x.tab does not exist\n"},
  };
  const std::string prescribed = "\n nonexistant file or invalid specifications ... try again\n";
  for (const Case& c : cases) {
    std::ostringstream terminal;
    FileStream file;
    EXPECT_FALSE(open_file(file, FileName20(c.name), c.status, c.access, c.form, 132, terminal)) << c.name;
    EXPECT_EQ(terminal.str(), prescribed + c.reason + "\n") << c.name;
    EXPECT_FALSE(file.is_open());
  }
  EXPECT_EQ(test::read_file("there.txt"), "x\n");  // never overwritten
}

// /dev/full refuses every write as a full disk does; the reason comes from the
// write that failed, whether a large write, a flush or the close met it.
TEST_F(OpenFile, AFailedWriteIsReportedWithItsReason) {
  for (const std::size_t size : {std::size_t{100000}, std::size_t{10}}) {
    FileStream file;
    file.path = "/dev/full";
    file.stream.open(file.path, std::ios::out);
    ASSERT_TRUE(file.stream.is_open());
    file.stream << std::string(size, 'x');
    if (size == 10) file.stream.close();
    EXPECT_EQ(test::stop_message([&] { ensure_written(file); }), "\n cannot write /dev/full: No space left on device\n\n")
        << size;
  }
}

TEST_F(OpenFile, NewSequentialFileIsCreatedAndWritten) {
  ASSERT_TRUE(open_file(file_, FileName20("out.tab"), status_new, access_sequential, form_formatted, 132, terminal_));
  file_.stream << "line\n";
  file_.stream.flush();
  EXPECT_EQ(test::read_file("out.tab"), "line\n");
  EXPECT_EQ(terminal_.str(), "");
  close_file(file_);
  EXPECT_TRUE(std::filesystem::exists("out.tab"));
  // The same name again is refused now that it exists.
  EXPECT_FALSE(open_file(file_, FileName20("out.tab"), status_new, access_sequential, form_formatted, 132, terminal_));
}

TEST_F(OpenFile, CloseCanRemoveACreatedFile) {
  test::write_file("old.txt", "keep\n");
  FileStream created, existing;
  ASSERT_TRUE(open_file(created, FileName20("new.kxy"), status_new, access_sequential, form_formatted, 80, terminal_));
  ASSERT_TRUE(open_file(existing, FileName20("old.txt"), status_old, access_sequential, form_formatted, 80, terminal_));
  close_file(created, true);
  close_file(existing, true);  // only files this run created are removed
  EXPECT_FALSE(std::filesystem::exists("new.kxy"));
  EXPECT_TRUE(std::filesystem::exists("old.txt"));
  EXPECT_FALSE(created.is_open());
}

TEST_F(OpenFile, DirectAccessRecordsArePaddedToTheirLength) {
  test::write_file("db.dat", "first\r\nsecond record\n");
  ASSERT_TRUE(open_file(file_, FileName20("db.dat"), status_old, access_direct, form_formatted, 10, terminal_));
  ASSERT_EQ(file_.records.size(), 2u);
  EXPECT_EQ(file_.record(1), "first     ");
  EXPECT_EQ(file_.record(2), "second record");
  EXPECT_EQ(file_.record(3), std::string(90, ' '));  // outside the file
}

// A database named without a directory is looked for here first, then in the
// bundled data directory (which holds this tree's data/CMakeLists.txt).
TEST_F(OpenFile, DatabaseLookUpOrder) {
  const FileName20 name("CMakeLists.txt");
  const std::string bundled = bundled_data_directory() + "/CMakeLists.txt";
  ASSERT_TRUE(std::filesystem::exists(bundled)) << bundled;
  EXPECT_EQ(resolve_path(name, status_old, access_direct), bundled);
  EXPECT_EQ(resolve_path(name, status_old, access_sequential), "CMakeLists.txt");  // only the database
  EXPECT_EQ(resolve_path(FileName20("./CMakeLists.txt"), status_old, access_direct), "./CMakeLists.txt");
  test::write_file("CMakeLists.txt", "here\n");
  EXPECT_EQ(resolve_path(name, status_old, access_direct), "CMakeLists.txt");
  EXPECT_EQ(resolve_path(FileName20("plain.dat   "), status_new, access_sequential), "plain.dat");
}

}  // namespace
}  // namespace tavirkon
