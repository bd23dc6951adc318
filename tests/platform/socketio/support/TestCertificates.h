/*
 * Creates an authority in memory with OpenSSL and issues server certificates from it, so that no
 * key or certificate has to be stored with the tests. The constructor makes the authority's key
 * and self-signed certificate, and Issue makes a fresh key and has Make sign a certificate for it.
 * Results leave as PEM text, while the OpenSSL objects are owned by unique_ptrs.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace siotest {

// A certificate authority made for one test, and the server certificates it signs, as PEM text.
class TestAuthority {
 public:
  struct Issued {
    std::string certPem;
    std::string keyPem;
  };

  // _key is declared before _cert and so exists when Make needs it. The null issuer makes the
  // certificate sign itself, and the null altNames makes it a CA.
  TestAuthority() : _key(EVP_EC_gen("P-256")), _cert(Make(_key.get(), "cardlane test CA", nullptr, nullptr, nullptr)) {}

  std::string CaPem() const { return Pem(_cert.get(), nullptr); }

  // A server certificate for altNames ("IP:127.0.0.1,DNS:localhost"); signed by this authority, or
  // by itself when selfSigned, which nobody trusts.
  Issued Issue(const char* altNames, bool selfSigned = false) const {
    Key key(EVP_EC_gen("P-256"));
    Cert cert = selfSigned ? Make(key.get(), "server", nullptr, nullptr, altNames)
                           : Make(key.get(), "server", _cert.get(), _key.get(), altNames);
    return {Pem(cert.get(), nullptr), Pem(nullptr, key.get())};
  }

 private:
  struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
  };
  struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
  };
  struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
  };
  using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
  using Cert = std::unique_ptr<X509, CertFree>;

  static void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // Gives the extension code the issuer and the subject, for values that are derived from either
    // certificate.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr) throw std::runtime_error(std::string("bad certificate extension ") + value);
    // Adds a copy at the end (-1), so the original still has to be freed.
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
  }

  // A certificate for key, signed by issuer (itself when there is none); a CA without altNames.
  static Cert Make(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, const char* altNames) {
    // Counts across all authorities in the process, so no two certificates made here share a
    // serial number.
    static long serial = 1;
    Cert cert(X509_new());
    // The field counts from zero: 2 means X.509 version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
    // Valid from an hour ago until a day from now, so a small clock difference does no harm.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    // The subject must be set by now, because a self-signed certificate copies its own as the
    // issuer.
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (altNames) {
      AddExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE");
      AddExtension(cert.get(), signer, NID_subject_alt_name, altNames);
    } else {
      AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
      AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    // Comes last, since the signature covers everything set above.
    X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
  }

  // Writes whichever of the two is not null. The key is written unencrypted, as no cipher is
  // given.
  static std::string Pem(X509* cert, EVP_PKEY* key) {
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (cert) PEM_write_bio_X509(bio.get(), cert);
    if (key) PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // Copies the text, because data points into memory that goes with the BIO.
    return std::string(data, static_cast<std::size_t>(size));
  }

  Key _key;
  Cert _cert;
};

}  // namespace siotest
