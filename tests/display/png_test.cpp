#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "display/display.h"
#include "display/png.h"
#include "display/surface.h"
#include "png_library.h"
#include "png_reader.h"
#include "read_file.h"
#include "scratch_dir.h"

namespace {

using display::Bitmap;
using display::Surface;

std::string Reason(int error) {
  return std::strerror(error);
}

TEST(WritePngTest, WritesRgbPixelForPixelAndReplacesTheFile) {
  // Three rows of three, in a buffer five pixels wide whose padding must not
  // show; the top byte of a pixel is not part of its colour.
  const std::vector<std::uint32_t> colours = {0x00000000, 0x00FFFFFF, 0x00FF0000,
                                              0x0000FF00, 0x000000FF, 0x00123456,
                                              0xFF654321, 0x00808080, 0x7F010203};
  Bitmap backing(5, 3, 0x00ABCDEF);
  Surface surface = backing.View();
  surface.width = 3;
  for (int i = 0; i < 9; ++i) surface.At(i % 3, i / 3) = colours[i];

  ScratchDir dir;
  WriteBytes(dir / "shot.png", "an older screenshot");
  display::WritePng(surface, dir / "shot.png");

  const PngImage image = ReadPng(dir / "shot.png");
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 3);
  EXPECT_EQ(image.bit_depth, 8);
  EXPECT_EQ(image.color_type, PNG_COLOR_TYPE_RGB);
  ASSERT_EQ(image.pixels.size(), colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    EXPECT_EQ(image.pixels[i], colours[i] & 0x00FFFFFF) << "pixel " << i;
  }

  struct stat status {};
  ASSERT_EQ(::stat((dir / "shot.png").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, NewFileMode());
  EXPECT_EQ(dir.Entries(), std::set<std::string>{"shot.png"});
}

TEST(WritePngTest, TakesANameAsLongAsTheFileSystemAllows) {
  ScratchDir dir;
  const std::string name(NAME_MAX, 'n');
  Bitmap pixels(2, 2, 0x00FF8000);
  display::WritePng(pixels.View(), dir / name);
  EXPECT_EQ(ReadPng(dir / name).pixels, std::vector<std::uint32_t>(4, 0x00FF8000));
  EXPECT_EQ(dir.Entries(), std::set<std::string>{name});
}

// A failed write leaves every file as it was and no temporary file behind.
class WritePngFailureTest : public testing::Test {
 protected:
  static constexpr const char* kOld = "an older screenshot";

  WritePngFailureTest() : pixels_(4, 4, 0x00FF0000) {
    WriteBytes(dir_ / "shot.png", kOld);
    WriteBytes(dir_ / "file", kOld);
    std::filesystem::create_directory(dir_ / "sub");
  }

  void ExpectFailure(const Surface& surface, const std::string& name, const std::string& shown,
                     const std::string& reason) {
    SCOPED_TRACE(name);
    try {
      display::WritePng(surface, dir_ / name);
      ADD_FAILURE() << "no error";
    } catch (const display::Error& error) {
      EXPECT_EQ(error.what(), "cannot write screenshot '" + dir_ / shown + "': " + reason);
    }
    EXPECT_EQ(dir_.Entries(), (std::set<std::string>{"file", "shot.png", "sub"}));
    EXPECT_EQ(ReadFile(dir_ / "shot.png"), kOld);
    EXPECT_EQ(ReadFile(dir_ / "file"), kOld);
  }

  ScratchDir dir_;
  Bitmap pixels_;
};

TEST_F(WritePngFailureTest, CannotPlaceTheFile) {
  const struct {
    std::string name;
    std::string shown;
    int error;
  } cases[] = {
      {"missing/shot.png", "missing/shot.png", ENOENT},
      {"file/shot.png", "file/shot.png", ENOTDIR},
      {"sub", "sub", EISDIR},
      {"sub/", "sub/", EISDIR},
      // A message is one line, whatever the name holds.
      {"missing\n/shot.png", "missing\\x0a/shot.png", ENOENT},
  };
  for (const auto& c : cases) ExpectFailure(pixels_.View(), c.name, c.shown, Reason(c.error));
}

TEST_F(WritePngFailureTest, RejectsAnEmptyImage) {
  Surface no_rows = pixels_.View();
  no_rows.height = 0;
  ExpectFailure(Surface{}, "shot.png", "shot.png", "the image is empty");
  ExpectFailure(no_rows, "shot.png", "shot.png", "the image is empty");
}

// Makes every file write past `bytes` fail with EFBIG instead of a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_limit_);
    const rlimit limit{bytes, old_limit_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_limit_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_limit_{};
  sighandler_t old_handler_;
};

TEST_F(WritePngFailureTest, ReportsAFailedWrite) {
  // Noise does not compress, so the file outgrows the limit.
  Bitmap noise(256, 256, 0);
  std::uint32_t state = 1;
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) noise.View().At(x, y) = state = state * 1664525 + 1013904223;
  }
  const FileSizeLimit limit(8192);
  ExpectFailure(noise.View(), "shot.png", "shot.png", Reason(EFBIG));
}

// How a write fails when libpng is missing, what is found is not libpng, or
// it lacks a function the writer calls.
TEST(PngLibraryTest, NamesWhatIsMissingInOneLine) {
  const struct {
    std::string soname;
    std::string start;
  } cases[] = {
      {"libvarnholt-absent.so.0", "libvarnholt-absent.so.0: "},
      // Loads, but holds none of libpng's functions.
      {"libc.so.6", "libc.so.6 has no png_"},
      // Holds every function listed but one.
      {VARNHOLT_STAND_IN_LIBPNG,
       std::string(VARNHOLT_STAND_IN_LIBPNG) + " has no " + VARNHOLT_STAND_IN_LIBPNG_LACKS},
  };
  for (const auto& c : cases) {
    try {
      const display::PngLibrary library(c.soname);
      ADD_FAILURE() << c.soname << " loaded";
    } catch (const std::runtime_error& error) {
      const std::string message = error.what();
      EXPECT_TRUE(message.starts_with(c.start)) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

}  // namespace
