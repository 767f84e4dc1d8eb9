#pragma once

// An Ed25519 key pair made for a test, standing in for the maker's update key.
#include <openssl/evp.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TestSigner
{
public:
    TestSigner()
    {
        EVP_PKEY *key = nullptr;
        const std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(
            EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), EVP_PKEY_CTX_free);
        EVP_PKEY_keygen_init(context.get());
        EVP_PKEY_keygen(context.get(), &key);
        m_key.reset(key);
    }

    // The public key as the settings hold it: the 32 raw bytes in base64.
    std::string PublicKeyBase64() const
    {
        unsigned char raw[32];
        size_t size = sizeof raw;
        EVP_PKEY_get_raw_public_key(m_key.get(), raw, &size);
        unsigned char text[64] = {};
        EVP_EncodeBlock(text, raw, int(size));
        return reinterpret_cast<const char *>(text);
    }

    // The 64-byte signature of data.
    std::vector<uint8_t> Sign(std::span<const uint8_t> data) const
    {
        std::vector<uint8_t> signature(64);
        size_t size = signature.size();
        const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                              EVP_MD_CTX_free);
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get());
        EVP_DigestSign(context.get(), signature.data(), &size, data.data(), data.size());
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key{nullptr, EVP_PKEY_free};
};
