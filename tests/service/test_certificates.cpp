/*
 * Makes a short-lived certificate authority and a localhost server certificate signed by it, as
 * PEM text, or accepts an earlier set if it still fits together. generate creates the CA first
 * because the server certificate needs its name, key identifier and private key. OpenSSL objects
 * are held in owning pointers, so they are freed when fail throws halfway.
 */
#include "test_certificates.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>
#include <stdexcept>

namespace testservice {
namespace {

// Carries the free function in the type, so the deleter needs no storage. F must return void,
// which is why BioPtr uses BIO_free_all: BIO_free returns an int and would not match.
template <typename T, void (*F)(T*)>
struct Deleter {
    void operator()(T* p) const { F(p); }
};
using PKeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;

// Reports the oldest entry of OpenSSL's error queue, then empties the queue so that leftovers are
// not blamed on a later, unrelated call.
[[noreturn]] void fail(const char* what)
{
    std::string text = std::string("test certificates: ") + what;
    if (unsigned long e = ERR_get_error(); e != 0) {
        char buf[256];
        ERR_error_string_n(e, buf, sizeof buf);
        text += std::string(": ") + buf;
    }
    ERR_clear_error();
    throw std::runtime_error(text);
}

// Tests for <= 0 rather than 0 because OpenSSL calls may report failure with a negative number,
// while X509_sign returns the signature's size on success.
void check(int ok, const char* what)
{
    if (ok <= 0)
        fail(what);
}

PKeyPtr makeKey()
{
    PKeyPtr key(EVP_EC_gen("P-256"));
    if (!key)
        fail("key generation");
    return key;
}

void setName(X509_NAME* name, const char* commonName)
{
    check(X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>("Morlan local test service"), -1, -1, 0),
          "name O");
    check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                     reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0),
          "name CN");
}

// Turns a text value into an extension. The context gives OpenSSL the subject and issuer
// certificates, from which "hash" and "keyid" are worked out. X509_add_ext stores a copy, so ext
// still frees its own.
void addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    if (!ext)
        fail("extension");
    check(X509_add_ext(cert, ext.get(), -1), "add extension");
}

// With a null issuer this makes the self-signed CA, otherwise a server certificate signed by
// issuerKey. The caller keeps ownership of the keys and the issuer.
X509Ptr makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey)
{
    X509Ptr cert(X509_new());
    if (!cert)
        fail("X509_new");
    // Version numbers start at 0, so 2 means X.509 v3, the version that allows the extensions
    // added below.
    check(X509_set_version(cert.get(), 2), "version");

    unsigned char serial[16];
    check(RAND_bytes(serial, sizeof serial), "serial");
    serial[0] &= 0x7f; // positive
    std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>> bn(BN_bin2bn(serial, sizeof serial, nullptr));
    if (!bn || !BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert.get())))
        fail("serial number");

    // Valid from an hour ago (clock skew) for a day.
    if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600)
        || !X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600))
        fail("validity");

    setName(X509_get_subject_name(cert.get()), commonName);
    // A CA is its own issuer, so its subject name must already be set when it is copied to the
    // issuer field below.
    X509* signer = issuer ? issuer : cert.get();
    check(X509_set_issuer_name(cert.get(), X509_get_subject_name(signer)), "issuer");
    check(X509_set_pubkey(cert.get(), key), "public key");

    // The hash is taken from the public key, so it must follow X509_set_pubkey. The CA needs this
    // identifier as well, because "keyid:always" copies it into the server certificate and fails
    // without it.
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (issuer) {
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        // Clients match the address they dial against these entries, so connecting by another host
        // name or address fails verification.
        addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    } else {
        // pathlen:0 lets this CA sign end certificates but no further CAs.
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }

    // Must stay last: the signature covers the fields and extensions set above, and a later change
    // would invalidate it.
    check(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()), "sign");
    return cert;
}

// The data belongs to the BIO and is not zero-terminated, so it is copied out by length before the
// BIO is freed.
std::string bioText(BIO* bio)
{
    char* data = nullptr;
    long len = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(len));
}

std::string certPem(X509* cert)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio)
        fail("BIO_new");
    check(PEM_write_bio_X509(bio.get(), cert), "write certificate");
    return bioText(bio.get());
}

std::string keyPem(EVP_PKEY* key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio)
        fail("BIO_new");
    // The null cipher leaves the key unencrypted, so the server can load it without a password.
    check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr), "write key");
    return bioText(bio.get());
}

} // namespace

// The CA's private key is not part of the result and is freed on return. No further certificate
// can be signed by this CA, so renewing means generating a whole new set.
TestCertificates TestCertificates::generate()
{
    PKeyPtr caKey = makeKey();
    X509Ptr ca = makeCertificate(caKey.get(), "Morlan test CA", nullptr, nullptr);
    PKeyPtr serverKey = makeKey();
    X509Ptr server = makeCertificate(serverKey.get(), "localhost", ca.get(), caKey.get());

    TestCertificates result;
    result.caCertPem = certPem(ca.get());
    result.serverCertPem = certPem(server.get());
    result.serverKeyPem = keyPem(serverKey.get());
    return result;
}

// Returns the given set only if it parses, belongs together and has enough time left. Otherwise it
// returns nullopt instead of throwing, and the caller can generate a new one.
std::optional<TestCertificates> TestCertificates::reuse(std::string caCertPem, std::string serverCertPem,
                                                       std::string serverKeyPem)
{
    const auto readCert = [](const std::string& pem) {
        BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
        return X509Ptr(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    };
    X509Ptr ca = readCert(caCertPem);
    X509Ptr server = readCert(serverCertPem);
    BioPtr keyBio(BIO_new_mem_buf(serverKeyPem.data(), static_cast<int>(serverKeyPem.size())));
    PKeyPtr key(keyBio ? PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr) : nullptr);
    // Failed parsing leaves entries in the error queue, which a later fail would otherwise report
    // as its own cause.
    ERR_clear_error();
    if (!ca || !server || !key)
        return std::nullopt;
    PKeyPtr caKey(X509_get_pubkey(ca.get()));
    // Checks that the CA signed the server certificate and that the private key belongs to it.
    // X509_verify looks at the signature alone, so the dates are checked separately below.
    if (!caKey || X509_verify(server.get(), caKey.get()) != 1 || X509_check_private_key(server.get(), key.get()) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // Requires more than an hour of validity: at 10:00, an expiry of 10:45 is refused and 11:30
    // accepted. A new set lasts a day, so it can be reused for about 23 hours. X509_cmp_time
    // returns 0 on error, which <= 0 also refuses.
    time_t inAnHour = time(nullptr) + 3600;
    if (X509_cmp_time(X509_get0_notAfter(server.get()), &inAnHour) <= 0
        || X509_cmp_time(X509_get0_notAfter(ca.get()), &inAnHour) <= 0)
        return std::nullopt;
    return TestCertificates{std::move(caCertPem), std::move(serverCertPem), std::move(serverKeyPem)};
}

} // namespace testservice
