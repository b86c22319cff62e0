// Whatever a client sends, the server answers with a status and a few plain words, keeps
// running, and stores nothing from a request it refused.
#include <gtest/gtest.h>

#include "server_fixture.h"

namespace server::testing {
namespace {

using BadForms = ServerTest;

// The only texts an error answer may hold: nothing from inside the server.
bool plainErrorText(const std::string& body) {
  // The comparison is exact, so an answer with a database message or a path added to a known text
  // fails too. A new error text in the server has to be added here.
  static const std::set<std::string> texts = {
      "Unknown type", "Unknown game", "Bad device", "Missing field", "Number out of range",
      "Bad flag", "Bad request", "Not found", "Payload too large", "Not a multipart form",
      "Missing picture", "Unsupported media type", "Service unavailable", "Server error"};
  return texts.contains(body);
}

// One edit to a form that is otherwise good, with the status the server must then give.
struct Change {
  const char* what;
  const char* field;
  std::string value;  // "<drop>" leaves the field out, "<twice>" adds a second, other value
  int status;
};

// The form is taken by value, so the caller's good form stays intact for the next change.
httplib::Params changed(httplib::Params params, const Change& c) {
  if (c.value == "<drop>") {
    params.erase(c.field);
  } else if (c.value == "<twice>") {
    // The field must already be in the form, as the lookup is dereferenced unchecked. The second
    // value can be valid on its own: "45000" gains "450000", still under the limit, so the refusal
    // is due to the repetition.
    params.emplace(c.field, params.find(c.field)->second + "0");
  } else {
    // The parameters are a multimap, where emplace adds and does not replace. Without the erase
    // the field would be sent twice and the case would test repetition instead of the bad value.
    params.erase(c.field);
    params.emplace(c.field, c.value);
  }
  return params;
}

TEST_P(BadForms, RankingRequestsWithABadFieldAreRefusedAndStoreNothing) {
  RankForm good;
  good.device = deviceOf(1);
  // Each row breaks one field, so a refusal points to that field. Some values sit just past a
  // limit: 2147483648 is one more than a signed 32-bit number can hold.
  const Change changes[] = {
      {"unknown type", "type", "delete", 400},
      {"type in other case", "type", "GetRank", 400},
      {"no type", "type", "<drop>", 400},
      {"unknown machine", "game", "Roulette", 400},
      {"machine with ../", "game", "../FruitFiesta", 400},
      {"no machine", "game", "<drop>", 400},
      {"device with ../", "device", "../../../../etc", 400},
      {"device with a quote", "device", "abc'; DROP TABLE profiles; --", 400},
      {"empty device", "device", "", 400},
      {"device of 65 letters", "device", std::string(65, 'a'), 400},
      {"two devices", "device", "<twice>", 400},
      {"negative experience", "exp", "-1", 400},
      {"experience with a fraction", "exp", "1.5", 400},
      {"experience beyond 64 bits", "exp", "99999999999999999999", 400},
      {"experience with junk", "exp", "12abc", 400},
      {"experience with a space", "exp", " 12", 400},
      {"level 0", "level", "0", 400},
      {"negative level", "level", "-3", 400},
      {"level beyond 32 bits", "level", "2147483648", 400},
      {"credit nan", "credit", "nan", 400},
      {"credit infinity", "credit", "inf", 400},
      {"credit overflowing", "credit", "1e999", 400},
      {"negative credit", "credit", "-5", 400},
      {"credit with junk", "credit", "6000000x", 400},
      {"no name", "name", "<drop>", 400},
      {"no avatar", "avatar", "<drop>", 400},
  };
  const std::string before = fixture.store().snapshot();
  for (const Change& c : changes) {
    // Reading and updating must both check the whole form. In the rows that change the type
    // itself, the change overrides this value, so both passes send the same request.
    for (const char* type : {"update", "getrank"}) {
      RankForm form = good;
      form.type = type;
      auto res = fixture.post("/Control.php", changed(form.params(), c));
      ASSERT_TRUE(res) << c.what;
      EXPECT_EQ(res->status, c.status) << c.what << " (" << type << ")";
      EXPECT_TRUE(plainErrorText(res->body)) << c.what << ": " << res->body;
      EXPECT_EQ(fixture.store().snapshot(), before) << c.what;
    }
  }
  // The good form itself is stored.
  EXPECT_EQ(fixture.rank(good)->status, 200);
  // This gives the comparisons above their weight: the unchanged form is accepted, and a stored
  // form does alter the snapshot.
  EXPECT_NE(fixture.store().snapshot(), before);
}

TEST_P(BadForms, JackpotRequestsWithABadFieldAreRefusedAndStoreNothing) {
  // An ordinary contribution that is not a claim. Turning only the flag to "True" makes it a claim
  // that also pays in, which is the last row below.
  const httplib::Params good = {{"name", "FruitFiesta"}, {"add", "45000"}, {"isJackpot", "False"}};
  // The limit is tested from both sides: 90000002 is refused here, and 90000001 is accepted after
  // the loop.
  const Change changes[] = {
      {"unknown machine", "name", "Roulette", 400},
      {"no machine", "name", "<drop>", 400},
      {"negative add", "add", "-5", 400},
      {"fractional add", "add", "1.5", 400},
      {"add above a tenth of the top bet", "add", "90000002", 400},
      {"huge add", "add", "999999999999999999999", 400},
      {"add with a comma", "add", "45,000", 400},
      {"no add", "add", "<drop>", 400},
      {"two adds", "add", "<twice>", 400},
      {"flag in lower case", "isJackpot", "true", 400},
      {"flag as a number", "isJackpot", "1", 400},
      {"no flag", "isJackpot", "<drop>", 400},
      {"claim that pays in", "isJackpot", "True", 400},
  };
  const std::string before = fixture.store().snapshot();
  for (const Change& c : changes) {
    auto res = fixture.post("/jackpot.php", changed(good, c));
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, c.status) << c.what;
    EXPECT_TRUE(plainErrorText(res->body)) << c.what << ": " << res->body;
    EXPECT_EQ(fixture.store().snapshot(), before) << c.what;
  }
  // A spin at the top bet pays the whole of its share.
  auto top = fixture.post("/jackpot.php", {{"name", "FruitFiesta"}, {"add", "90000001"}, {"isJackpot", "False"}});
  ASSERT_TRUE(top);
  EXPECT_EQ(top->status, 200);
  // The pool must hold the seed plus this one contribution, so the sum would also be off if a
  // refused request had paid anything in.
  EXPECT_EQ(top->body, std::to_string(ServerConfig().jackpotSeed + 90000001));
}

TEST_P(BadForms, BrokenBodiesAndWrongRoutesNeverCrashTheServer) {
  // Path, body and content type are given as they go on the wire, because a form helper would
  // encode the faults away. The junk row passes its length of 11, since the text starts with a
  // zero byte and would otherwise be read as empty.
  struct Raw {
    const char* what;
    const char* method;
    std::string path, body, contentType;
    int status;
  } raws[] = {
      {"junk bytes", "POST", "/Control.php", std::string("\x00\xff\xfe%%%&&==\x80", 11), "application/x-www-form-urlencoded", 400},
      {"half an escape", "POST", "/Control.php", "type=getrank&game=%F", "application/x-www-form-urlencoded", 400},
      {"JSON instead of a form", "POST", "/jackpot.php", "{\"name\":\"FruitFiesta\"}", "application/json", 400},
      {"a broken multipart", "POST", "/uploadPNG.php", "--x\r\nContent-Disposition: form-data; name=\"game\"\r\n\r\nFruit",
       "multipart/form-data; boundary=x", 400},
      {"a multipart without boundary", "POST", "/uploadPNG.php", "abc", "multipart/form-data", 400},
      {"a form bigger than the limit", "POST", "/Control.php", "type=update&name=" + std::string(300 << 10, 'a'),
       "application/x-www-form-urlencoded", 413},
      {"GET of a form route", "GET", "/Control.php", "", "", 404},
      {"an unknown route", "POST", "/admin.php", "a=b", "application/x-www-form-urlencoded", 404},
      {"a path out of the avatar folder", "GET", "/avatars/../../etc/passwd", "", "", 404},
  };
  const std::string before = fixture.store().snapshot();
  for (const Raw& r : raws) {
    // Each case gets a client of its own, so a connection upset by one broken request is not
    // reused for the next.
    auto client = fixture.client();
    // A GET row uses only its path, so its body and content type stay empty.
    auto res = std::string(r.method) == "GET" ? client.Get(r.path)
                                              : client.Post(r.path, r.body, r.contentType.c_str());
    ASSERT_TRUE(res) << r.what;
    EXPECT_EQ(res->status, r.status) << r.what;
    // Only the length is limited here, which is enough to catch a dumped message or an echo of the
    // request.
    EXPECT_LT(res->body.size(), 40u) << r.what << ": " << res->body;
    EXPECT_EQ(fixture.store().snapshot(), before) << r.what;
  }
  // After all the broken requests the server must still answer a normal one.
  EXPECT_EQ(fixture.client().Get("/health")->body, "OK");
}

// Refusals must be the same on both stores, so each test runs once with each.
INSTANTIATE_TEST_SUITE_P(Stores, BadForms, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         storeKindName);

}  // namespace
}  // namespace server::testing
