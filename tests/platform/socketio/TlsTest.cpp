// https addresses: the certificate and the host name are checked, against a socket.io server over
// TLS with a certificate authority made for the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "platform/socketio/Manager.h"
#include "platform/socketio/support/NodeServer.h"
#include "platform/socketio/support/Recorder.h"

namespace {

using namespace siotest;
using sio::Manager;
using sio::ManagerOptions;

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
  ASSERT_NE(extension, nullptr);
  X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
}

// A certificate for key, signed by issuer (itself when there is none).
Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, const char* altNames) {
  static long serial = 1;
  Cert cert(X509_new());
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  if (altNames) {
    AddExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
    AddExtension(cert.get(), signer, NID_subject_alt_name, altNames);
  } else {
    AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  }
  X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
  return cert;
}

void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  if (cert) PEM_write_X509(file, cert);
  if (key) PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(file);
}

class TlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = NodeServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    dir = std::filesystem::temp_directory_path() / ("cardlane-sio-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    caKey.reset(EVP_EC_gen("P-256"));
    ca = MakeCert(caKey.get(), "cardlane test CA", nullptr, nullptr, nullptr);
    WritePem(dir / "ca.pem", ca.get(), nullptr);
  }

  void TearDown() override {
    std::error_code ignored;
    if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
  }

  // A server whose certificate names altNames.
  void StartServer(const char* altNames) {
    Key key(EVP_EC_gen("P-256"));
    Cert cert = MakeCert(key.get(), "server", ca.get(), caKey.get(), altNames);
    WritePem(dir / "cert.pem", cert.get(), nullptr);
    WritePem(dir / "key.pem", nullptr, key.get());
    server.emplace(std::vector<std::string>{"--tls", dir / "cert.pem", dir / "key.pem"});
  }

  // Connects and reports whether the namespace was joined; the error text otherwise.
  std::string Connect(const std::string& host, bool trustCa) {
    ManagerOptions options;
    options.reconnection = false;
    if (trustCa) options.caFile = dir / "ca.pem";
    Recorder recorder;
    Manager manager(server->Address("https", host), options);
    recorder.Listen(manager.Socket(), {"connect", "error"});
    manager.Open();
    for (int i = 0; i < 100 && recorder.Count("connect") + recorder.Count("error") == 0; ++i) {
      recorder.WaitFor("connect", 1, 100ms);
    }
    if (recorder.Count("connect") == 1) return "connected";
    const auto errors = recorder.Of("error");
    return errors.empty() ? "nothing" : errors[0].Arguments()[0].get<std::string>();
  }

  std::filesystem::path dir;
  Key caKey;
  Cert ca;
  std::optional<NodeServer> server;
};

TEST_F(TlsTest, ATrustedCertificateForTheHostConnects) {
  StartServer("IP:127.0.0.1,DNS:localhost");
  EXPECT_EQ(Connect("127.0.0.1", true), "connected");
  EXPECT_EQ(Connect("localhost", true), "connected");
}

TEST_F(TlsTest, AWrongOrUntrustedCertificateIsRefusedAndSaysWhy) {
  struct Case {
    const char* altNames;
    const char* host;
    bool trustCa;
    const char* reason;
  };
  const Case cases[] = {
      {"DNS:game.example.com", "127.0.0.1", true, "IP address mismatch"},
      {"DNS:game.example.com", "localhost", true, "hostname mismatch"},
      {"IP:127.0.0.1", "127.0.0.1", false, "unable to get local issuer certificate"},
  };
  for (const auto& c : cases) {
    StartServer(c.altNames);
    const std::string result = Connect(c.host, c.trustCa);
    EXPECT_NE(result.find(std::string("TLS handshake failed (") + c.reason + ")"), std::string::npos)
        << c.host << ": " << result;
  }
}

TEST_F(TlsTest, AMissingCertificateFileIsAClearError) {
  ManagerOptions options;
  options.caFile = (dir / "missing.pem").string();
  EXPECT_THROW(Manager("https://127.0.0.1:1/socket.io/", options), std::runtime_error);
}

}  // namespace
