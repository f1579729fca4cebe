// The options are parsed strictly by hand (digits only, an fps with an
// optional fraction), since strtoll and strtod accept signs, blanks, hex and
// "nan"; a file's leading "~/" is the home folder, as a host's settings pass
// it unexpanded; outputs are opened before the first frame, so a path that cannot be
// written fails at once, and written whole or not at all. The library loads
// with the saver's own message and exit code.
#include "tools/render/render_tool.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "rtl/home_path.h"
#include "rtl/inout_error.h"
#include "saver/library_loader.h"
#include "tools/io/atomic_file.h"
#include "tools/render/capture.h"
#include "tools/render/image.h"
#include "tools/render/scene_run.h"
#include "tools/render/sheet.h"

namespace RenderTool {

namespace {

const char kUsage[] =
    "usage: drelm-render [options] OUT\n"
    "       drelm-render --sheet OUT.png [--size WxH] [--columns N] [--shapes FILE]\n"
    "Draws the saver's frames offscreen on a simulated clock and writes OUT:\n"
    "  OUT.png  the last frame          OUT.gif  every K-th frame, animated\n"
    "  OUT.bmp  the last frame, 8-bit   OUT.ico  the last frame as a 32x32 16-colour icon\n"
    "options:\n"
    "  --fps F          simulated frame rate (default 60)\n"
    "  --start-tick T   tick count at the saver's start, 0 to 4294967295 (default 0)\n"
    "  --size WxH       picture size in pixels (default 512x384)\n"
    "  --frames N       frames to draw (default 240)\n"
    "  --every K        GIF: keep every K-th frame (default 1)\n"
    "  --seed S         seed of the random choices, 0 to 4294967295 (default: from the clock)\n"
    "  --shapes FILE    shape library (default: DRELM2S.DAT beside this program)\n"
    "  --sheet OUT.png  every shape of the library at rest in a grid, each labelled with its number;\n"
    "                   --size is then one cell's (default 192x144), --columns N the grid's width\n"
    "  --help           this text (--version: the version)\n"
    "A file named ~/... is in the home folder.\n";

constexpr int kIconSize = 32;
constexpr double kIconLift = 1.6;
constexpr int kMaxSide = 8192;
constexpr int kSheetCellWidth = 192, kSheetCellHeight = 144;
constexpr int64_t kMaxSheetSide = 32768;
// Below one frame in a thousand seconds the simulated clock leaves any
// sensible range; above a million frames a second a frame lasts no tick.
constexpr double kMinFps = 0.001, kMaxFps = 1e6;

struct Options {
  RunSettings Scene;
  int64_t Frames = 240;
  int64_t Every = 1;
  std::string Out;
  std::string Kind;  // png, gif, bmp, ico, sheet
  bool SizeGiven = false;
  int64_t Columns = 0;        // sheet: 0 chooses
  std::string AnimationOption;  // the first option given that only a run of frames uses
};

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Decimal digits only: strtoll alone would take " 5", "+5" and "-0".
bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& value) {
  if (!AllDigits(text) || text.size() > 18) return false;
  long long v = std::strtoll(text.c_str(), nullptr, 10);
  if (v < lo || v > hi) return false;
  value = v;
  return true;
}

// Digits with an optional fraction ("60", "59.94", "0.5"); strtod alone would
// take blanks, signs, exponents, hexadecimal and "nan".
bool ParseFps(const std::string& text, double& value) {
  size_t dot = text.find('.');
  if (!AllDigits(text.substr(0, dot))) return false;
  if (dot != std::string::npos && !AllDigits(text.substr(dot + 1))) return false;
  double v = std::strtod(text.c_str(), nullptr);
  if (!(v >= kMinFps && v <= kMaxFps)) return false;
  value = v;
  return true;
}

std::string Extension(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::string InHome(const std::string& path) { return Rtl::ExpandHome(path, Rtl::HomeFolder()); }

// Returns an empty string on success, else what was wrong.
std::string Parse(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i], value;
    if (arg.rfind("--", 0) != 0) {
      if (!o.Out.empty()) return o.Kind == "sheet" ? "--sheet names the output file; no other is wanted" : "more than one output file";
      o.Out = InHome(arg);
      continue;
    }
    size_t eq = arg.find('=');
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    } else if (arg != "--help" && arg != "--version") {
      if (i + 1 >= args.size()) return arg + " needs a value";
      value = args[++i];
    }
    int64_t n = 0;
    if (arg == "--help") return "help";
    if (arg == "--version") return "version";
    if (o.AnimationOption.empty() &&
        (arg == "--fps" || arg == "--start-tick" || arg == "--seed" || arg == "--frames" || arg == "--every"))
      o.AnimationOption = arg;
    if (arg == "--fps") {
      if (!ParseFps(value, o.Scene.Fps)) return "bad --fps \"" + value + "\" (want a number from 0.001 to 1000000)";
    } else if (arg == "--start-tick") {
      if (!ParseInt(value, 0, 4294967295LL, n))
        return "bad --start-tick \"" + value + "\" (want a whole number from 0 to 4294967295)";
      o.Scene.StartTick = static_cast<uint32_t>(n);
    } else if (arg == "--seed") {
      if (!ParseInt(value, 0, 4294967295LL, n))
        return "bad --seed \"" + value + "\" (want a whole number from 0 to 4294967295)";
      o.Scene.Seed = static_cast<uint32_t>(n);
    } else if (arg == "--frames") {
      if (!ParseInt(value, 1, 100000000, o.Frames))
        return "bad --frames \"" + value + "\" (want a whole number from 1 to 100000000)";
    } else if (arg == "--every") {
      if (!ParseInt(value, 1, 100000000, o.Every))
        return "bad --every \"" + value + "\" (want a whole number from 1 to 100000000)";
    } else if (arg == "--shapes") {
      if (value.empty()) return "--shapes needs a file";
      o.Scene.ShapesPath = InHome(value);
    } else if (arg == "--size") {
      size_t x = value.find('x');
      int64_t w = 0, h = 0;
      if (x == std::string::npos || !ParseInt(value.substr(0, x), 1, kMaxSide, w) ||
          !ParseInt(value.substr(x + 1), 1, kMaxSide, h))
        return "bad --size \"" + value + "\" (want WxH, 1 to 8192 each)";
      o.Scene.Width = static_cast<int>(w);
      o.Scene.Height = static_cast<int>(h);
      o.SizeGiven = true;
    } else if (arg == "--sheet") {
      if (o.Kind == "sheet" || !o.Out.empty()) return "more than one output file";
      if (Extension(value) != "png") return "the sheet is a picture ending in .png";
      o.Out = InHome(value);
      o.Kind = "sheet";
    } else if (arg == "--columns") {
      if (!ParseInt(value, 1, 1000, o.Columns)) return "bad --columns \"" + value + "\" (1 to 1000)";
    } else {
      return "unknown option " + arg;
    }
  }
  if (o.Out.empty()) return "no output file";
  if (o.Kind == "sheet") {
    if (!o.AnimationOption.empty()) return o.AnimationOption + " has no meaning for a sheet: it shows every shape at rest";
    if (!o.SizeGiven) o.Scene.Width = kSheetCellWidth, o.Scene.Height = kSheetCellHeight;
    return "";
  }
  if (o.Columns) return "--columns is for a sheet (--sheet OUT.png)";
  o.Kind = Extension(o.Out);
  if (o.Kind != "png" && o.Kind != "gif" && o.Kind != "bmp" && o.Kind != "ico")
    return "the output file must end in .png, .gif, .bmp or .ico";
  if (o.Kind == "gif" && o.Every > o.Frames) return "--every is larger than --frames: the GIF would be empty";
  if (o.Kind == "ico" && (o.Scene.Width < kIconSize || o.Scene.Height < kIconSize))
    return "an icon is drawn from a picture of at least 32x32";
  return "";
}

// Tells how far a long render has come, at most twice a second, once it has
// run for a second.
class Progress {
 public:
  Progress(std::ostream& err, int64_t total) : err_(err), total_(total), start_(Clock::now()), last_(start_) {}
  void Update(int64_t done) {
    auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(500)) return;
    last_ = now;
    err_ << "\rdrelm-render: frame " << done << " of " << total_ << std::flush;
    shown_ = true;
  }
  ~Progress() {
    if (shown_) err_ << "\rdrelm-render: " << total_ << (total_ == 1 ? " frame" : " frames") << " drawn\n";
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& err_;
  int64_t total_;
  Clock::time_point start_, last_;
  bool shown_ = false;
};

bool WriteStill(const Options& o, const ByteSink& out, const Rgb& frame) {
  if (o.Kind == "png") return WritePng(out, frame);
  if (o.Kind == "bmp") return WriteBmp8(out, frame);
  return WriteIco4(out, Brighten(Downscale(frame, kIconSize, kIconSize), kIconLift));
}

int CannotWrite(std::ostream& err, const std::string& path, const std::string& why) {
  err << "drelm-render: cannot write \"" << path << "\": " << (Rtl::HomeUnsetFor(path) ? Rtl::kHomeNotSet : why)
      << "\n";
  return kExitFailure;
}

// A library that opened but could not be read whole: the saver's message,
// named for this program, with why.
int CannotRead(std::ostream& err, const std::string& path, const std::string& why) {
  err << "drelm-render: " << Drelmu::CannotLoadMessage(path) << ": " << why << "\n";
  return kExitFailure;
}

// A library that cannot be opened: the saver's message, as the saver's box
// shows it, and as the saver says it on stderr when HOME is the cause.
int CannotLoad(std::ostream& err, const std::string& path) {
  err << Drelmu::CannotLoadMessage(path) << (Rtl::HomeUnsetFor(path) ? std::string(": ") + Rtl::kHomeNotSet : "")
      << "\n";
  return kExitFailure;
}

// The picture's bytes into the output file, which keeps the reason a write
// fails ("No space left on device") for the message.
ByteSink Into(ToolIo::AtomicFile& file) {
  return [&file](const void* data, size_t size) { return file.Write(data, size); };
}

// Why a picture was not written: the file's reason, else the encoder's.
std::string WhyNotWritten(const ToolIo::AtomicFile& file, const std::string& kind) {
  return file.Error().empty() ? "the " + kind + " encoder failed" : file.Error();
}

// The scene of a library with fewer than two shapes stands still, or shows
// no points at all: worth drawing, but worth a word.
void WarnOfFewShapes(std::ostream& err, const std::string& library, const Drelmu::TScene& scene) {
  if (scene.Shapes.empty())
    err << "drelm-render: warning: \"" << library << "\" holds no shapes; the pictures show no points\n";
  else if (scene.Shapes.size() == 1)
    err << "drelm-render: warning: \"" << library << "\" holds one shape; the pictures show it at rest\n";
}

// The library loads as the saver loads it: the same message and exit code
// for a file that cannot be opened, the same error for a partial record.
int RunSheet(const Options& o, std::ostream& err) {
  std::vector<Drelmu::TShape> shapes;
  try {
    if (!Drelmu::LoadShapes(o.Scene.ShapesPath, shapes)) return CannotLoad(err, o.Scene.ShapesPath);
  } catch (const Rtl::EInOutError& e) {
    return CannotRead(err, o.Scene.ShapesPath, e.what());
  } catch (const Drelmu::ELibraryTooLarge& e) {
    return CannotRead(err, o.Scene.ShapesPath, e.what());
  }
  if (shapes.empty()) {
    err << "drelm-render: \"" << o.Scene.ShapesPath << "\" holds no shape to draw\n";
    return kExitFailure;
  }
  SheetLayout layout = ArrangeSheet(shapes.size(), o.Scene.Width, o.Scene.Height, static_cast<int>(o.Columns));
  if (int64_t{layout.Columns} * layout.CellWidth > kMaxSheetSide ||
      int64_t{layout.Rows} * layout.CellHeight > kMaxSheetSide) {
    err << "drelm-render: a sheet of " << shapes.size() << " shapes in " << layout.Columns << " columns of "
        << layout.CellWidth << "x" << layout.CellHeight << " would exceed " << kMaxSheetSide
        << " pixels a side; choose a smaller --size or other --columns\n";
    return kExitFailure;
  }
  // Made before the sheet is drawn, as for a run of frames, and written
  // whole or not at all.
  ToolIo::AtomicFile file;
  if (!file.Open(o.Out)) return CannotWrite(err, o.Out, file.Error());
  Rgb sheet;
  if (!DrawSheet(shapes, layout, sheet)) {
    err << "drelm-render: cannot create an offscreen OpenGL context\n";
    return kExitFailure;
  }
  if (!WritePng(Into(file), sheet) || !file.Commit()) return CannotWrite(err, o.Out, WhyNotWritten(file, "PNG"));
  return kExitOk;
}

}  // namespace

int Run(const std::vector<std::string>& args, const std::string& default_shapes, std::ostream& out,
        std::ostream& err) {
  Options o;
  o.Scene.ShapesPath = default_shapes;
  std::string problem = Parse(args, o);
  if (problem == "help") {
    out << kUsage;
    return kExitOk;
  }
  if (problem == "version") {
    out << "drelm-render " << DRELM_VERSION_STRING << "\n";
    return kExitOk;
  }
  if (!problem.empty()) {
    err << "drelm-render: " << problem << "\n" << kUsage;
    return kExitUsage;
  }

  if (o.Kind == "sheet") return RunSheet(o, err);

  SceneRun run;
  try {
    switch (run.Start(o.Scene)) {
      case StartResult::Started:
        break;
      case StartResult::CannotLoad:
        return CannotLoad(err, o.Scene.ShapesPath);
      case StartResult::NoContext:
        err << "drelm-render: cannot create an offscreen OpenGL context\n";
        return kExitFailure;
    }
  } catch (const Rtl::EInOutError& e) {
    return CannotRead(err, o.Scene.ShapesPath, e.what());
  } catch (const Drelmu::ELibraryTooLarge& e) {
    return CannotRead(err, o.Scene.ShapesPath, e.what());
  }

  WarnOfFewShapes(err, o.Scene.ShapesPath, run.Scene());

  // Made before the first frame is drawn, so that an output that cannot be
  // written shows at once rather than after hours of frames; written whole
  // or not at all, so a failed or interrupted run leaves the old file.
  ToolIo::AtomicFile file;
  if (!file.Open(o.Out)) return CannotWrite(err, o.Out, file.Error());
  GifWriter gif;
  if (o.Kind == "gif" && !gif.Open(Into(file), o.Scene.Width, o.Scene.Height))
    return CannotWrite(err, o.Out, WhyNotWritten(file, "GIF"));
  // GIF delays are whole hundredths; carry the rounding so the animation
  // keeps the simulated pace, and keep at least 2, below which viewers slow
  // frames down.
  const double frame_cs = 100.0 * static_cast<double>(o.Every) / o.Scene.Fps;
  double due_cs = 0;
  int64_t shown_cs = 0;
  bool ok = true;
  {
    Progress progress(err, o.Frames);
    for (int64_t k = 1; k <= o.Frames && ok; ++k) {
      run.DrawNext();
      if (o.Kind == "gif" && k % o.Every == 0) {
        due_cs += frame_cs;
        int64_t delay = std::max<int64_t>(2, std::llround(due_cs - static_cast<double>(shown_cs)));
        shown_cs += delay;
        ok = gif.Add(Capture(run.Context()), static_cast<int>(std::min<int64_t>(delay, 65535)));
      }
      progress.Update(k);
    }
  }
  if (o.Kind == "gif") ok = gif.Close() && ok;
  else ok = WriteStill(o, Into(file), Capture(run.Context()));
  if (!ok || !file.Commit()) {
    std::string kind = o.Kind;
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return CannotWrite(err, o.Out, WhyNotWritten(file, kind));
  }
  return kExitOk;
}

}  // namespace RenderTool
