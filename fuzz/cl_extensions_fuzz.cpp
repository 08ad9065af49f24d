// The OpenCL platform's and devices' extension texts split into names, and
// the lookup of one name in the split list.
//
// Input: the extension text, a NUL byte, a name to look up.
#include <cstdint>
#include <string>
#include <vector>

#include "compute/compute_records.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> texts = fuzz::texts(data, size, 2);
  std::vector<Karvexnm::ExtensionName> list;
  SplitClExtensions(texts[0].c_str(), list);
  const std::vector<std::string> names = fuzz::spaceSeparated(texts[0]);
  FUZZ_CHECK(list.size() == names.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    FUZZ_CHECK(fuzz::terminated(list[i].text));
    FUZZ_CHECK(names[i].substr(0, 127) == list[i].text);
    FUZZ_CHECK(ClExtensionListed(list, names[i].c_str()));
  }
  // A second split appends after the first.
  SplitClExtensions(texts[0].c_str(), list);
  FUZZ_CHECK(list.size() == 2 * names.size());

  // The lookup compares the first 127 characters of a listed name.
  bool listed = false;
  for (const std::string& n : names) listed = listed || (!texts[1].empty() && n.substr(0, 127) == texts[1].substr(0, 127));
  FUZZ_CHECK(ClExtensionListed(list, texts[1].c_str()) == listed);
  return 0;
}
