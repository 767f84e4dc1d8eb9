/*
 * Checks a detached Ed25519 signature through OpenSSL's EVP interface. The key is decoded from
 * base64, the signature is taken raw or decoded, and both must have their exact sizes before
 * OpenSSL sees them. Bad base64, a wrong size and an OpenSSL failure all end in the same false, so
 * a caller can't tell them apart.
 */
#include "update/signature.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Update {

namespace {

constexpr size_t KeySize = 32;
constexpr size_t SignatureSize = 64;

bool IsBlank(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Standard base64 with padding; blanks around it are ignored. Nothing for anything else.
std::optional<std::vector<uint8_t>> DecodeBase64(std::span<const uint8_t> text)
{
    while (!text.empty() && IsBlank(text.front()))
        text = text.subspan(1);
    while (!text.empty() && IsBlank(text.back()))
        text = text.first(text.size() - 1);
    // The upper limit, 1 << 20 characters, also keeps the size within the int that EVP_DecodeBlock
    // takes.
    if (text.empty() || text.size() % 4 != 0 || text.size() > 1 << 20)
        return std::nullopt;
    std::vector<uint8_t> bytes(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(bytes.data(), text.data(), static_cast<int>(text.size()));
    if (written < 0)
        return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    size_t size = static_cast<size_t>(written);
    // A 32-byte key is 44 characters ending in one "=": 33 bytes are written and one is taken off.
    for (size_t i = text.size(); i > 0 && text[i - 1] == '=' && size > 0; --i)
        --size;
    bytes.resize(size);
    return bytes;
}

} // namespace

bool VerifySignature(std::span<const uint8_t> data, std::span<const uint8_t> signature,
                     std::string_view publicKeyBase64)
{
    const auto key = DecodeBase64(std::span(
        reinterpret_cast<const uint8_t *>(publicKeyBase64.data()), publicKeyBase64.size()));
    if (!key || key->size() != KeySize)
        return false;

    std::vector<uint8_t> rawSignature;
    // The size alone picks the form. The two can't be confused, as 64 bytes in base64 take 88
    // characters.
    if (signature.size() == SignatureSize) {
        rawSignature.assign(signature.begin(), signature.end());
    } else if (auto decoded = DecodeBase64(signature)) {
        rawSignature = std::move(*decoded);
    }
    if (rawSignature.size() != SignatureSize)
        return false;

    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key->data(), key->size()),
        EVP_PKEY_free);
    if (!pkey)
        return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, pkey.get()) != 1)
        return false;
    // Compared with 1 because errors can come back as negative values, which a plain truth test
    // would accept.
    return EVP_DigestVerify(context.get(), rawSignature.data(), rawSignature.size(), data.data(),
                            data.size())
        == 1;
}

} // namespace Update
