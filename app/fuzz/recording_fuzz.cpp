// Fuzz target: recordings, as `--replay` reads them. The input is the file after its version line;
// the target puts this build's magic, format and version in front and mends every chunk's check
// sum, so the fuzzer reaches the fields inside the chunks, not only the checks that guard them.
// Whatever the bytes, the reader accepts or refuses them with a message, never crashes, and what
// it accepts encodes back into a file it reads to the same recording.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "app/app_options.h"
#include "app/replay/recording.h"

namespace {

uint32_t crc32(const char* data, size_t size) {
    uint32_t crc = ~0u;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

uint32_t readU32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

void writeU32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The start of a file of this build: what `Recording::encodeStart` writes before the header chunk.
const std::string& filePrefix() {
    static const std::string prefix = [] {
        app::RecordingHeader header;
        header.build = app::versionText();
        const std::string start = app::Recording::encodeStart(header);
        // The header chunk follows the version text; its type byte is 'H'.
        const size_t versionEnd = 8 + 4 + 2 + std::strlen(app::versionText());
        return start.substr(0, versionEnd);
    }();
    return prefix;
}

void expectReadsBack(const std::string& bytes) {
    std::string error;
    auto rec = app::Recording::decode(bytes, "fuzz.rec", error);
    if (!rec) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return;
    }
    // Compared as bytes: a float field may hold a NaN, which equals nothing.
    const std::string encoded = rec->encode();
    auto again = app::Recording::decode(encoded, "fuzz.rec", error);
    if (!again || again->encode() != encoded) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    // The bytes as they are, with no help past the magic.
    expectReadsBack(body);
    // The bytes as chunks of this build with their check sums mended.
    std::string file = filePrefix() + body;
    size_t pos = filePrefix().size();
    while (file.size() - pos >= 9) {
        const uint32_t length = readU32(file, pos + 1);
        if (file.size() - pos - 9 < length) break;
        writeU32(file, pos + 5 + length, crc32(file.data() + pos, 5 + length));
        pos += 9ull + length;
    }
    expectReadsBack(file);
    return 0;
}
