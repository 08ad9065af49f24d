#include "orvanta/app/pages/about_page_texts.h"

#include "orvanta/app/online/web_addresses.h"
#include "orvanta/app/version.h"

std::string AboutVersionText() {
  const std::string name = kProgramName;
  return name + " v" + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
         std::to_string(kVersionPatch) +
         "\n\r\n\r"
         "Written by the Pelwick Software team.\n\r"
         "Contact: orvanta@pelwick.example\n\r"
         "\n\r" +
         name + " uses Karvex Engine for graphics hardware analysis.";
}

namespace {

constexpr AboutLinkButton kButtons[] = {
    {1136, 400, "Orvanta's Homepage"}, {1145, 401, "Orvanta DOWNLOAD"},
    {1142, 502, "Karvex's Homepage"},  {1140, 11, "Visit Pelwick's web site"},
    {1233, 500, "Brontide"},           {1243, 703, "Visit our sponsor, Mirandel Labs"},
    {1143, 600, "Dravik Video Tool"},  {1144, 402, "Orvanta Lite"},
    {1146, 200, "Halvern Bench"},      {1147, 300, "Sintra Shader Lab"},
    {1148, 100, "Corvel Stress Test"}, {1242, 614, "Dravik Capture"},
};

}  // namespace

const AboutLinkButton* AboutLinkButtons(std::size_t* count) {
  if (count != nullptr) *count = sizeof kButtons / sizeof kButtons[0];
  return kButtons;
}

const AboutLinkButton* AboutLinkButtonFor(std::int32_t control) {
  for (const AboutLinkButton& b : kButtons) {
    if (b.control == control) return &b;
  }
  return nullptr;
}

std::string OrvantaHomePageAddress(const std::string& host) {
  return "http://" + host + "/orvanta/?from=Orvanta";
}

std::string UserGpuDatabaseAddress(const std::string& host) {
  return "http://" + host + "/gpu/db/?from=Orvanta";
}
