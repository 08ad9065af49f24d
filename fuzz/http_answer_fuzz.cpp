// The web server's answers: read as HTTP in receives of any size (status
// line, headers, the body as they frame it, up to the body limit), then the
// update check's version and the validation answer taken from the body.
//
// Input: the last bytes pick the limit and the receive sizes
// (FuzzedDataProvider); the first bytes are what the server sends.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "orvanta/app/online/http_response.h"
#include "orvanta/app/online/update_check.h"
#include "orvanta/app/online/validation_record.h"

namespace {

bool complete(const std::string& s) {
  const std::size_t open = s.find('[');
  return open != std::string::npos && s.find(']', open + 1) != std::string::npos;
}

void checkVersion(const std::string& answer) {
  ServerVersion v{-1, -1, -1};
  const bool ok = ParseServerVersion(answer.data(), answer.size(), &v);
  ServerVersion shown{-7, -7, -7};
  const std::int32_t result = UpdateCheckResult(answer.data(), answer.size(), &shown);
  FUZZ_CHECK(result >= -1 && result <= 1);
  FUZZ_CHECK((result == -1) == !ok);
  if (!ok) {
    FUZZ_CHECK(v.major == -1 && shown.major == -7);
    FUZZ_CHECK(UpdateDialogText(result, shown, "h").find("could not be reached") != std::string::npos);
    return;
  }
  FUZZ_CHECK(v.major >= 0 && v.minor >= 0 && v.patch >= 0);
  FUZZ_CHECK(shown.major == v.major && shown.minor == v.minor && shown.patch == v.patch);
  FUZZ_CHECK(complete(answer));
  // The version written back as the server writes it reads the same.
  const std::string again = "[" + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                            std::to_string(v.patch) + "]";
  ServerVersion w{};
  FUZZ_CHECK(ParseServerVersion(again.data(), again.size(), &w));
  FUZZ_CHECK(w.major == v.major && w.minor == v.minor && w.patch == v.patch);
  FUZZ_CHECK(result == CompareWithOwnVersion(v));
}

void checkValidationAnswer(const std::string& answer) {
  const std::string got = ValidationAnswer(answer.data(), answer.size());
  FUZZ_CHECK(got.size() <= 511);
  const std::size_t open = answer.find('[');
  if (open == std::string::npos || answer.find(']') == std::string::npos) {
    FUZZ_CHECK(got.empty());
    return;
  }
  // The text right after the first "[", up to the next "]".
  FUZZ_CHECK(answer.compare(open + 1, got.size(), got) == 0);
  FUZZ_CHECK(got.find(']') == std::string::npos);
  if (got.size() < 511 && !got.empty()) {
    const std::size_t after = open + 1 + got.size();
    FUZZ_CHECK(after == answer.size() || answer[after] == ']');
  }
  if (got.empty()) FUZZ_CHECK(SubmissionOutcomeFor(got, true) == SubmissionOutcome::kFailed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::size_t limits[] = {1, 7, 64, 4096};
  const std::size_t limit = limits[in.ConsumeIntegralInRange<std::size_t>(0, 3)];
  const std::size_t seed = in.ConsumeIntegral<std::uint16_t>();
  const std::string sent = in.ConsumeRemainingBytesAsString();

  // Receives of varying size, as the socket code hands them over; the same
  // bytes read at once give the same result.
  HttpResponseReader reader(limit);
  HttpResponseReader whole(limit);
  std::size_t at = 0;
  std::size_t step = seed;
  while (at < sent.size() && !reader.over()) {
    step = step * 1103515245u + 12345u;
    std::size_t n = 1 + (step >> 8) % 97;
    if (n > sent.size() - at) n = sent.size() - at;
    const bool over = reader.add(sent.data() + at, n);
    at += n;
    FUZZ_CHECK(over == reader.over());
  }
  whole.add(sent.data(), sent.size());
  if (!reader.over()) reader.closed();
  if (!whole.over()) whole.closed();
  FUZZ_CHECK(reader.over() && whole.over());
  FUZZ_CHECK(reader.succeeded() == whole.succeeded());
  FUZZ_CHECK(reader.status() == whole.status());
  FUZZ_CHECK(reader.body() == whole.body());
  FUZZ_CHECK(reader.failure() == whole.failure());
  FUZZ_CHECK(reader.body().size() <= limit);
  // Success means a 2xx status and no failure text; anything else says why.
  FUZZ_CHECK(reader.succeeded() == (reader.complete() && reader.status() >= 200 &&
                                    reader.status() <= 299));
  FUZZ_CHECK(reader.succeeded() == reader.failure().empty());
  // Only an answer that starts as HTTP can succeed.
  if (reader.succeeded()) FUZZ_CHECK(sent.size() >= 12 && (sent[0] == 'H' || sent[0] == 'h'));
  // A body read after the end is dropped.
  const std::string before = reader.body();
  FUZZ_CHECK(reader.add("[1.2.3]", 7) && reader.body() == before);
  const std::string answer = reader.succeeded() ? reader.body() : std::string();

  checkVersion(answer);
  checkVersion(sent);
  checkValidationAnswer(answer);
  checkValidationAnswer(sent);
  return 0;
}
