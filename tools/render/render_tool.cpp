#include "tools/render/render_tool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "rtl/inout_error.h"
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
    "                   --size is then one cell's (default 192x144), --columns N the grid's width\n";

constexpr int kIconSize = 32;
constexpr double kIconLift = 1.6;
constexpr int kMaxSide = 8192;
constexpr int kSheetCellWidth = 192, kSheetCellHeight = 144;
constexpr int64_t kMaxSheetSide = 32768;

struct Options {
  SceneRun::Settings Scene;
  int64_t Frames = 240;
  int64_t Every = 1;
  std::string Out;
  std::string Kind;  // png, gif, bmp, ico, sheet
  bool SizeGiven = false;
  int64_t Columns = 0;        // sheet: 0 chooses
  std::string AnimationOption;  // the first option given that only a run of frames uses
};

bool ParseInt(const std::string& text, int64_t lo, int64_t hi, int64_t& value) {
  if (text.empty() || text.size() > 18) return false;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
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

// Returns an empty string on success, else what was wrong.
std::string Parse(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i], value;
    if (arg.rfind("--", 0) != 0) {
      if (!o.Out.empty()) return o.Kind == "sheet" ? "--sheet names the output file; no other is wanted" : "more than one output file";
      o.Out = arg;
      continue;
    }
    size_t eq = arg.find('=');
    if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    } else if (arg != "--help") {
      if (i + 1 >= args.size()) return arg + " needs a value";
      value = args[++i];
    }
    int64_t n = 0;
    if (arg == "--help") return "help";
    if (o.AnimationOption.empty() &&
        (arg == "--fps" || arg == "--start-tick" || arg == "--seed" || arg == "--frames" || arg == "--every"))
      o.AnimationOption = arg;
    if (arg == "--fps") {
      char* end = nullptr;
      double f = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !std::isfinite(f) || f <= 0 || f > 1e6) return "bad --fps \"" + value + "\"";
      o.Scene.Fps = f;
    } else if (arg == "--start-tick") {
      if (!ParseInt(value, 0, 4294967295LL, n)) return "bad --start-tick \"" + value + "\"";
      o.Scene.StartTick = static_cast<uint32_t>(n);
    } else if (arg == "--seed") {
      if (!ParseInt(value, 0, 4294967295LL, n)) return "bad --seed \"" + value + "\"";
      o.Scene.Seed = static_cast<uint32_t>(n);
    } else if (arg == "--frames") {
      if (!ParseInt(value, 1, 100000000, o.Frames)) return "bad --frames \"" + value + "\"";
    } else if (arg == "--every") {
      if (!ParseInt(value, 1, 100000000, o.Every)) return "bad --every \"" + value + "\"";
    } else if (arg == "--shapes") {
      if (value.empty()) return "--shapes needs a file";
      o.Scene.ShapesPath = value;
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
      o.Out = value;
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
    if (shown_) err_ << "\rdrelm-render: " << total_ << " frames drawn\n";
  }

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& err_;
  int64_t total_;
  Clock::time_point start_, last_;
  bool shown_ = false;
};

bool WriteStill(const Options& o, const Image::Rgb& frame) {
  if (o.Kind == "png") return Image::WritePng(o.Out, frame);
  if (o.Kind == "bmp") return Image::WriteBmp8(o.Out, frame);
  return Image::WriteIco4(o.Out, Image::Brighten(Image::Downscale(frame, kIconSize, kIconSize), kIconLift));
}

// The library loads as the saver loads it: the same message and exit code
// for a file that cannot be opened, the same error for a partial record.
int RunSheet(const Options& o, std::ostream& err) {
  try {
    Drelmu::LoadShapes(o.Scene.ShapesPath);
  } catch (const Rtl::EInOutError& e) {
    err << e.what() << ".\n";
    return kExitFailure;
  }
  const std::vector<Drelmu::TShape> shapes = Drelmu::Shapes;
  if (shapes.empty()) {
    err << "drelm-render: \"" << o.Scene.ShapesPath << "\" holds no shape to draw\n";
    return kExitFailure;
  }
  Sheet::Layout layout = Sheet::Arrange(shapes.size(), o.Scene.Width, o.Scene.Height, static_cast<int>(o.Columns));
  if (int64_t{layout.Columns} * layout.CellWidth > kMaxSheetSide ||
      int64_t{layout.Rows} * layout.CellHeight > kMaxSheetSide) {
    err << "drelm-render: a sheet of " << shapes.size() << " shapes in " << layout.Columns << " columns of "
        << layout.CellWidth << "x" << layout.CellHeight << " would exceed " << kMaxSheetSide
        << " pixels a side; choose a smaller --size or other --columns\n";
    return kExitFailure;
  }
  Image::Rgb sheet;
  if (!Sheet::Draw(shapes, layout, sheet)) {
    err << "drelm-render: cannot create an offscreen OpenGL context\n";
    return kExitFailure;
  }
  if (!Image::WritePng(o.Out, sheet)) {
    err << "drelm-render: cannot write \"" << o.Out << "\"\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

int Run(const std::vector<std::string>& args, const std::string& default_shapes, std::ostream& err) {
  Options o;
  o.Scene.ShapesPath = default_shapes;
  std::string problem = Parse(args, o);
  if (!problem.empty()) {
    if (problem != "help") err << "drelm-render: " << problem << "\n";
    err << kUsage;
    return kExitUsage;
  }

  if (o.Kind == "sheet") return RunSheet(o, err);

  SceneRun::Run run;
  try {
    if (!run.Start(o.Scene)) {
      err << "drelm-render: cannot create an offscreen OpenGL context\n";
      return kExitFailure;
    }
  } catch (const Rtl::EInOutError& e) {
    // The saver's error box: the message with a full stop.
    err << e.what() << ".\n";
    return kExitFailure;
  }

  Image::GifWriter gif;
  if (o.Kind == "gif" && !gif.Open(o.Out, o.Scene.Width, o.Scene.Height)) {
    err << "drelm-render: cannot write \"" << o.Out << "\"\n";
    return kExitFailure;
  }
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
        ok = gif.Add(run.Context().Capture(), static_cast<int>(std::min<int64_t>(delay, 65535)));
      }
      progress.Update(k);
    }
  }
  if (o.Kind == "gif") ok = gif.Close() && ok;
  else ok = WriteStill(o, run.Context().Capture());
  if (!ok) {
    err << "drelm-render: cannot write \"" << o.Out << "\"\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace RenderTool
