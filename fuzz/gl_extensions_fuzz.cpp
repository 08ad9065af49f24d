// The OpenGL probe's extension list: the GL extension string split into
// names, then the WGL strings (ARB and EXT) appended without repeats.
//
// Input: three texts separated by NUL bytes (GL, WGL ARB, WGL EXT).
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "karvex/opengl_extension_list.h"

namespace {

using namespace Karvexnm;

std::string cut(const std::string& name) { return name.substr(0, kExtensionNameMax); }

bool listedCut(const std::vector<ExtensionName>& list, const std::string& name) {
  for (const ExtensionName& n : list) {
    if (cut(name) == n.text) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> texts = fuzz::texts(data, size, 3);
  std::vector<ExtensionName> list;

  // Every GL name in order, cut to the buffer, none empty, none with a blank.
  const std::vector<std::string> glNames = fuzz::spaceSeparated(texts[0]);
  FUZZ_CHECK(appendExtensionString(list, texts[0].c_str()) == glNames.size());
  FUZZ_CHECK(list.size() == glNames.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    FUZZ_CHECK(fuzz::terminated(list[i].text));
    FUZZ_CHECK(cut(glNames[i]) == list[i].text);
    FUZZ_CHECK(extensionListed(list, list[i].text));
    FUZZ_CHECK(extensionStringHas(texts[0].c_str(), glNames[i].c_str()));
  }
  // Joining the names again gives the same list (names up to the buffer's length).
  std::string joined;
  for (const ExtensionName& n : list) joined += std::string("  ") + n.text;
  std::vector<ExtensionName> again;
  appendExtensionString(again, joined.c_str());
  FUZZ_CHECK(again.size() == list.size());
  for (std::size_t i = 0; i < list.size(); ++i) FUZZ_CHECK(std::strcmp(again[i].text, list[i].text) == 0);

  // WGL strings: only names not listed yet, each listed once afterwards.
  for (int w = 1; w <= 2; ++w) {
    const std::size_t before = list.size();
    std::vector<std::string> fresh;
    for (const std::string& name : fuzz::spaceSeparated(texts[w])) {
      bool seen = listedCut(list, name);
      for (const std::string& f : fresh) seen = seen || cut(f) == cut(name);
      if (!seen) fresh.push_back(name);
    }
    FUZZ_CHECK(appendWglExtensionString(list, texts[w].c_str()) == fresh.size());
    FUZZ_CHECK(list.size() == before + fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) FUZZ_CHECK(cut(fresh[i]) == list[before + i].text);
    for (const std::string& name : fuzz::spaceSeparated(texts[w])) FUZZ_CHECK(listedCut(list, name));
  }

  // A name is found in a string only as a whole name.
  if (!texts[1].empty()) {
    const bool whole = [&] {
      for (const std::string& n : fuzz::spaceSeparated(texts[0])) {
        if (n == texts[1]) return true;
      }
      return false;
    }();
    FUZZ_CHECK(extensionStringHas(texts[0].c_str(), texts[1].c_str()) == whole);
  }
  return 0;
}
