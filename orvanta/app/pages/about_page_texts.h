// Texts and link targets of the About page (dialog 133), the "Check For
// Update" dialog's home-page button and the Tools page's database button.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Text 1086: version line, credits, contact and the library line, separated
// by "\n\r".
std::string AboutVersionText();

// A button of the About page that opens a page on the maker's server through
// its redirect page.
struct AboutLinkButton {
  std::int32_t control;
  std::int32_t redirectId;
  const char* caption;
};
const AboutLinkButton* AboutLinkButtons(std::size_t* count);
// The button's row; null for any other control.
const AboutLinkButton* AboutLinkButtonFor(std::int32_t control);

// "http://<host>/orvanta/?from=Orvanta": the product's home page (button 1083
// of dialog 140).
std::string OrvantaHomePageAddress(const std::string& host);
// "http://<host>/gpu/db/?from=Orvanta": the maker's database of submitted
// systems (Tools page button 1142).
std::string UserGpuDatabaseAddress(const std::string& host);
// Caption of Tools page button 1142.
constexpr const char* kUserGpuDatabaseCaption = "Pelwick GPU Database";
