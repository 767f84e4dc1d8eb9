#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Update {

/**
 * True when signature is a valid Ed25519 signature of data under publicKey. The key is the 32
 * raw bytes in base64; the signature is the 64 raw bytes, or those bytes in base64 text. Any
 * malformed key or signature is simply not valid.
 */
bool VerifySignature(std::span<const uint8_t> data, std::span<const uint8_t> signature,
                     std::string_view publicKeyBase64);

} // namespace Update
