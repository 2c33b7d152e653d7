// The server with a TLS certificate speaks only TLS: a wss client signs in, a plain one cannot.
#include "BattleFixture.h"

#include "battle/protocol/ResultCode.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <cstdio>
#include <filesystem>

namespace battle::test {
namespace {

// Writes a fresh self-signed certificate for 127.0.0.1 and its key as PEM files.
void WriteSelfSigned(const std::filesystem::path& cert, const std::filesystem::path& key) {
  EVP_PKEY* pkey = EVP_RSA_gen(2048);
  ASSERT_NE(pkey, nullptr);
  X509* x = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), 0);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, pkey);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(x, name);
  ASSERT_GT(X509_sign(x, pkey, EVP_sha256()), 0);
  FILE* f = std::fopen(cert.c_str(), "w");
  PEM_write_X509(f, x);
  std::fclose(f);
  f = std::fopen(key.c_str(), "w");
  PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(x);
  EVP_PKEY_free(pkey);
}

TEST(BattleTls, WssClientSignsInAndPlainOneCannot) {
  auto dir = std::filesystem::temp_directory_path() / ("battle-tls-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  WriteSelfSigned(dir / "cert.pem", dir / "key.pem");
  {
    TestServer server([&](ServerSettings& s) {
      s.tlsCertificate = dir / "cert.pem";
      s.tlsPrivateKey = dir / "key.pem";
    });
    ClientConfig secure = server.Config("9400001", "wss://" + server.Address());
    secure.verifyTls = false;  // self-signed for the test
    Client a;
    EXPECT_EQ(Await([&](auto d) { a.Init(secure, d); }), kOk);

    // With verification on, a certificate nobody vouches for is refused.
    Client checked;
    EXPECT_EQ(Await([&](auto d) { checked.Init(server.Config("9400002", "wss://" + server.Address()), d); }),
              kConnectFailed);
    Client plain;
    ClientConfig plainConfig = server.Config("9400003");
    plainConfig.resendTimeout = std::chrono::milliseconds(2000);
    EXPECT_EQ(Await([&](auto d) { plain.Init(plainConfig, d); }), kConnectFailed);
  }
  // A missing certificate is an error at start.
  ServerSettings bad;
  bad.address = "127.0.0.1";
  bad.port = 0;
  bad.games = {NewGameKey()};
  bad.tlsCertificate = dir / "absent.pem";
  bad.tlsPrivateKey = dir / "key.pem";
  Server server(bad);
  EXPECT_THROW(server.Start(), std::runtime_error);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace battle::test
