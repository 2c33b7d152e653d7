// The SHA-256 and HMAC-SHA256 of our own (Sha256), which sign the page's logins, against published vectors
// and against OpenSSL, which signs the desktop's and checks every login on the server.
#include "battle/protocol/Crypto.h"
#include "battle/protocol/Identity.h"
#include "battle/protocol/Sha256.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <random>
#include <string>
#include <vector>

namespace battle {
namespace {

// The high four bits of a byte come first, so 0xba becomes "ba", in lowercase like the published
// digests it is compared with.
std::string Hex(const Sha256::Digest& d) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : d) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string Bytes(size_t n, uint8_t value) { return std::string(n, static_cast<char>(value)); }

// Takes the low eight bits of each draw, so zero bytes and bytes above 127 can turn up too. The
// generator moves on with each call; its fixed seeds make a failing case come back on the next
// run.
std::string Random(std::mt19937& random, size_t n) {
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(random() & 0xff);
  return out;
}

Sha256::Digest OpenSslSha256(std::string_view data) {
  Sha256::Digest d;
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), d.data());
  return d;
}

TEST(BattleSha256, PublishedDigests) {
  EXPECT_EQ(Hex(Sha256::Of("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Hex(Sha256::Of("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 56 bytes: the padding needs a block of its own.
  EXPECT_EQ(Hex(Sha256::Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // 1,000,000 bytes are exactly 15,625 blocks of 64, so here too the padding fills a block of its
  // own.
  EXPECT_EQ(Hex(Sha256::Of(std::string(1000000, 'a'))),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(BattleSha256, AgreesWithOpenSslAtEveryLengthAndHowEverTheTextIsFed) {
  std::mt19937 random(17);
  // 300 bytes reach into a fifth block, and the lengths cover each possible fill of the last one:
  // 55 bytes still leave room for the 9 bytes that padding needs, 56 do not.
  for (size_t n = 0; n <= 300; ++n) {
    const std::string text = Random(random, n);
    ASSERT_EQ(Hex(Sha256::Of(text)), Hex(OpenSslSha256(text))) << n << " bytes";
    // In two pieces, cut anywhere.
    const size_t cut = n == 0 ? 0 : random() % (n + 1);
    Sha256 h;
    // With 100 bytes cut at 30, the first piece leaves a block part full and the second must
    // complete it with 34 bytes, leaving 36. A cut at 0 or n feeds an empty piece.
    h.Update(std::string_view(text).substr(0, cut));
    h.Update(std::string_view(text).substr(cut));
    ASSERT_EQ(Hex(h.Final()), Hex(OpenSslSha256(text))) << n << " bytes cut at " << cut;
  }
}

// RFC 4231, test cases 1 to 7 (case 5 is compared in its truncated form, its first 128 bits).
TEST(BattleHmacSha256, Rfc4231VectorsByOurOwnAndByOpenSsl) {
  struct Case {
    std::string key, data, mac;
  };
  std::string key4;
  for (uint8_t b = 1; b <= 25; ++b) key4 += static_cast<char>(b);
  const std::vector<Case> cases = {
      {Bytes(20, 0x0b), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?", "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {Bytes(20, 0xaa), Bytes(50, 0xdd), "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {key4, Bytes(50, 0xcd), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {Bytes(20, 0x0c), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
      {Bytes(131, 0xaa), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {Bytes(131, 0xaa),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to "
       "be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // The length of the expected text sets how much is compared: 32 hex digits for case 5, all 64
    // for the others.
    EXPECT_EQ(Hex(Sha256::Hmac(c.key, c.data)).substr(0, c.mac.size()), c.mac) << "case " << i + 1;
    EXPECT_EQ(Hex(Crypto::HmacSha256(c.key, c.data)).substr(0, c.mac.size()), c.mac) << "case " << i + 1;
  }
}

TEST(BattleHmacSha256, AgreesWithOpenSslForKeysAroundTheBlockSize) {
  std::mt19937 random(4231);
  // HMAC pads keys of up to 64 bytes with zeros and hashes longer ones first, so 63, 64 and 65
  // stand around that switch.
  for (size_t keyLength : {0, 1, 20, 40, 63, 64, 65, 128, 200}) {
    // The inner hash sees a 64-byte key block before the text: 55 bytes make 119, which with 9 of
    // padding fill two blocks exactly, and 56 need a third. 119 and 120 are the same edge one
    // block on.
    for (size_t textLength : {0, 1, 55, 56, 63, 64, 65, 119, 120, 500}) {
      const std::string key = Random(random, keyLength), text = Random(random, textLength);
      ASSERT_EQ(Hex(Sha256::Hmac(key, text)), Hex(Crypto::HmacSha256(key, text)))
          << keyLength << "-byte key, " << textLength << "-byte text";
    }
  }
}

TEST(BattleHmacSha256, ALoginSignedByOurOwnIsTheOneOpenSslSignsAndChecks) {
  const std::string key = "0123456789abcdef0123456789abcdef01234567";
  for (const std::string& openId : std::vector<std::string>{"1234567", "player_one", std::string(64, 'z')}) {
    const Identity id = Identity::Make("abc-12345678", openId, key, 1700000000);
    // The key goes in as its 40 characters, not as the 20 bytes they would decode to, and the
    // signature is lowercase hex.
    EXPECT_EQ(Hex(Sha256::Hmac(key, id.SignedText())), id.sign) << openId;
    Identity page = id;
    page.sign = Hex(Sha256::Hmac(key, page.SignedText()));
    // The time given to Make is fixed and long past, so this covers the signature alone, not the
    // age of a login.
    EXPECT_TRUE(page.SignatureMatches(key)) << openId;
  }
}

}  // namespace
}  // namespace battle
