// Which outputs carry a saver surface, as sequences of the compositor's
// events and the saver's showing and hiding: the surfaces made and destroyed
// (output:surface) and whether the saver has ended, one case a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "wayland/output_cover.h"

namespace {

// An output as the backend keeps it: the compositor's number for it, and
// its surface's number (new for each surface, 0 while it has none).
struct TRecord : Wayland::TCoveredOutput {
  uint32_t output = 0;
  int surface = 0;
};

class TLog final : public Wayland::TCoverSurfaces {
 public:
  void MakeSurface(Wayland::TCoveredOutput& covered) override {
    auto& record = static_cast<TRecord&>(covered);
    record.surface = nextSurface_++;
    text << " +" << record.output << ':' << record.surface;
  }
  void DestroySurface(Wayland::TCoveredOutput& covered) override {
    auto& record = static_cast<TRecord&>(covered);
    text << " -" << record.output << ':' << record.surface;
    record.surface = 0;
  }
  std::ostringstream text;

 private:
  int nextSurface_ = 1;
};

// Events, one a word: aN announced, dN described, rN removed, cN its surface
// closed, fN its surface configured (output N); show, hide, keep (an idle
// watch). What comes out: the surfaces made (+) and destroyed (-), then
// "ended" when the saver has ended.
std::string Replay(const std::string& events) {
  TLog log;
  Wayland::TOutputCover cover(&log);
  std::vector<std::unique_ptr<TRecord>> records;
  auto find = [&records](uint32_t output) {
    auto it = std::find_if(records.begin(), records.end(), [output](const auto& r) { return r->output == output; });
    return it;
  };
  std::istringstream words(events);
  for (std::string word; words >> word;) {
    if (word == "show") cover.Show(records);
    else if (word == "hide") cover.Hide(records);
    else if (word == "keep") cover.KeepRunning();
    else {
      auto output = static_cast<uint32_t>(std::stoul(word.substr(1)));
      auto it = find(output);
      if (word[0] == 'a') {
        if (it == records.end()) {
          records.push_back(std::make_unique<TRecord>());
          records.back()->output = output;
        }
        continue;
      }
      if (it == records.end()) continue;  // an output it never knew
      TRecord& record = **it;
      switch (word[0]) {
        case 'd': cover.Described(record); break;
        case 'r':
          cover.Removed(record);
          records.erase(it);
          break;
        case 'c': cover.Closed(record); break;
        case 'f': cover.Configured(record); break;
        default: ADD_FAILURE() << word;
      }
    }
  }
  if (cover.Ended()) log.text << " ended";
  return log.text.str();
}

TEST(OutputCover, MakesAndDestroysTheSurfacesItShould) {
  const std::pair<const char*, const char*> cases[] = {
      // A surface once an output has described itself and the saver shows.
      {"a7 d7 show", " +7:1"},
      {"a7 show d7", " +7:1"},
      {"a7 show", ""},
      {"show a7 d7 a9 d9", " +7:1 +9:2"},
      {"a7 d7", ""},  // not shown: no surface
      {"d7 show", ""},  // never announced
      // Later done events (a mode change) do not make a second surface.
      {"a7 d7 show d7 d7", " +7:1"},
      // An output plugged in while it shows gets its own.
      {"a7 d7 show f7 a9 d9", " +7:1 +9:2"},
      // An output removed takes its surface; the others stay.
      {"a7 d7 a9 d9 show f7 f9 r7", " +7:1 +9:2 -7:1"},
      {"a7 d7 show r9", " +7:1"},  // an output it never knew
      {"a7 d7 show r7 d7", " +7:1 -7:1"},  // gone for good
      // The last surface going is the end, once one was configured.
      {"a7 d7 show f7 r7", " +7:1 -7:1 ended"},
      {"a7 d7 show f7 c7", " +7:1 -7:1 ended"},
      {"a7 d7 show r7", " +7:1 -7:1"},  // never configured: an output may come
      {"a7 d7 a9 d9 show f7 f9 c7", " +7:1 +9:2 -7:1"},
      {"a7 d7 a9 d9 show f7 f9 c7 r9", " +7:1 +9:2 -7:1 -9:2 ended"},
      {"a7 d7 show f7 c7 c7", " +7:1 -7:1 ended"},  // closed twice
      {"a7 d7 show f9", " +7:1"},  // another output's configure
      // A closed surface comes back at the output's next done event.
      {"a7 d7 a9 d9 show f7 c7 d7", " +7:1 +9:2 -7:1 +7:3"},
      // Hiding lets every surface go and covers no output that comes.
      {"a7 d7 a9 d9 show f7 f9 hide", " +7:1 +9:2 -7:1 -9:2 ended"},
      {"a7 d7 show hide a9 d9 d7", " +7:1 -7:1"},
      // --idle: shown and hidden again and again, each time new surfaces,
      // and no surface left is never the end.
      {"keep a7 d7 show f7 hide show f7 hide", " +7:1 -7:1 +7:2 -7:2"},
      {"keep a7 d7 show f7 c7", " +7:1 -7:1"},
      {"keep a7 d7 show f7 r7 a9 d9", " +7:1 -7:1 +9:2"},
      {"keep show show a7 d7", " +7:1"},
      {"keep hide a7 d7", ""},
  };
  for (const auto& [events, out] : cases) EXPECT_EQ(Replay(events), out) << events;
}

}  // namespace
