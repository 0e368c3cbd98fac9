#include "app/replay/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "app/app_options.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/prefs/pref_store.h"

namespace app {

namespace {

// Eight characters with no terminating NUL, so uses of it must pass the size along.
constexpr char kMagic[8] = {'S', 'N', 'A', 'P', 'M', 'R', 'E', 'C'};
constexpr char kHeaderChunk = 'H';
// Bounds on what a file may ask for, so a damaged length cannot make the reader allocate or loop
// without end: a chunk, a text, the largest screen.
constexpr uint32_t kMaxChunkBytes = 64u << 20;
// Must stay within 65535, because a text's length is stored in 16 bits.
constexpr uint32_t kMaxText = 4096;
// Bounds both the header's screen size and the ScreenSize input events.
constexpr int32_t kMaxScreenSide = 16384;

// The common reflected CRC-32: "123456789" gives 0xCBF43926. Passing an earlier result as `crc`
// continues it over more data, since the inversion at the start undoes the one at the end of the
// earlier call.
uint32_t crc32(const char* data, size_t size, uint32_t crc = 0) {
    // Built once, on the first call. Entry i is the effect of eight single-bit steps on the byte
    // i, which lets the loop below take a whole byte at a time.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Appends fields to a byte string, lowest byte first whatever the machine's own byte order, so a
// recording reads the same everywhere.
class Writer {
  public:
    void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void u16(uint16_t v) { little(v, 2); }
    void u32(uint32_t v) { little(v, 4); }
    void u64(uint64_t v) { little(v, 8); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    // Stores the bit pattern, not a decimal text, so a replay gets exactly the float that was
    // recorded.
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    // A text over kMaxText is cut, not refused: 5000 bytes are stored as length 4096 and 4096
    // bytes. Length and data must use the same limit, or the fields after the text would be read
    // from the wrong place.
    void text(const std::string& s) {
        u16(static_cast<uint16_t>(std::min<size_t>(s.size(), kMaxText)));
        out_.append(s, 0, std::min<size_t>(s.size(), kMaxText));
    }
    // The kind byte tells the reader how to take the four bytes after it; both kinds use the same
    // size.
    void pref(const engine::PrefValue& v) {
        u8(static_cast<uint8_t>(v.kind));
        if (v.kind == engine::PrefKind::Int)
            i32(v.intValue);
        else
            f32(v.floatValue);
    }
    void raw(const std::string& s) { out_ += s; }
    // A reference, so a finished writer can have its bytes moved out instead of copied.
    std::string& bytes() { return out_; }

  private:
    // For example, 0x0102 with n = 2 is written as 02 01.
    void little(uint64_t v, int n) {
        for (int i = 0; i < n; ++i)
            out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    std::string out_;
};

// Reads a payload; every read checks what is left, and a failed read leaves the reader failed.
class Reader {
  public:
    // Keeps pointers into the caller's bytes and copies nothing, so those bytes must outlive the
    // reader.
    Reader(const char* data, size_t size) : p_(data), end_(data + size) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    size_t left() const { return static_cast<size_t>(end_ - p_); }
    // Keeps the first reason; later failures are mostly consequences of it and would hide the
    // cause.
    void fail(std::string why) {
        if (ok_) why_ = std::move(why);
        ok_ = false;
    }
    const std::string& why() const { return why_; }

    // Once failed, this returns 0 and does not move, so a caller can read several fields in a row
    // and test ok() once at the end. `n` is at most 8.
    uint64_t little(int n) {
        if (!ok_ || left() < static_cast<size_t>(n)) {
            fail("it ends early");
            return 0;
        }
        uint64_t v = 0;
        // The step through unsigned char matters where char is signed: a byte 0xFF would otherwise
        // widen to a negative value and set the higher bits too.
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint64_t>(static_cast<unsigned char>(p_[i])) << (8 * i);
        p_ += n;
        return v;
    }
    uint8_t u8() { return static_cast<uint8_t>(little(1)); }
    uint16_t u16() { return static_cast<uint16_t>(little(2)); }
    uint32_t u32() { return static_cast<uint32_t>(little(4)); }
    uint64_t u64() { return little(8); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32() {
        uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        // NaN and infinity are refused here, so the range checks on floats further on deal with
        // finite values.
        if (ok_ && !std::isfinite(v)) fail("a number is not finite");
        return v;
    }
    std::string text() {
        uint16_t n = u16();
        if (ok_ && (n > kMaxText || left() < n)) fail("a text runs past its chunk");
        if (!ok_) return {};
        std::string s(p_, n);
        p_ += n;
        return s;
    }
    engine::PrefValue pref() {
        uint8_t kind = u8();
        if (!ok_) return {};
        if (kind == static_cast<uint8_t>(engine::PrefKind::Int)) return engine::PrefValue::ofInt(i32());
        if (kind == static_cast<uint8_t>(engine::PrefKind::Float)) return engine::PrefValue::ofFloat(f32());
        fail("a preference has kind " + std::to_string(kind));
        return {};
    }
    // A count of items each at least `minBytes` long, which must fit in what is left.
    uint32_t count(size_t minBytes) {
        // Multiplied in 64 bits so that a huge count cannot wrap to a small product. With 100
        // bytes left and 17 an item, 5 items (85) pass and 6 (102) fail. A failed count is 0, so
        // the caller's loop does not run.
        uint32_t n = u32();
        if (ok_ && static_cast<uint64_t>(n) * minBytes > left()) fail("a count runs past its chunk");
        return ok_ ? n : 0;
    }

  private:
    const char* p_;
    const char* end_;
    bool ok_ = true;
    std::string why_;
};

// Writes the kind and then just the fields that kind uses. There is no length per event, so
// readEvent must consume exactly the same bytes or it misreads the events that follow.
void writeEvent(Writer& w, const RecordedEvent& e) {
    w.u8(static_cast<uint8_t>(e.kind));
    switch (e.kind) {
        case RecordedEvent::Kind::Input:
            w.u8(static_cast<uint8_t>(e.input.kind));
            w.u16(e.input.code);
            w.u8(e.input.down ? 1 : 0);
            w.i32(e.input.finger);
            w.f32(e.input.position.x);
            w.f32(e.input.position.y);
            w.f32(e.input.value);
            break;
        case RecordedEvent::Kind::AdClick:
            w.f32(e.x);
            w.f32(e.y);
            break;
        case RecordedEvent::Kind::AdKey:
            break;
        case RecordedEvent::Kind::SetPref:
            w.text(e.text);
            w.pref(e.pref);
            break;
        case RecordedEvent::Kind::TimeScale:
        case RecordedEvent::Kind::FrameTime:
            w.f32(e.x);
            break;
        case RecordedEvent::Kind::Call:
        case RecordedEvent::Kind::LoadScene:
            w.text(e.text);
            break;
        case RecordedEvent::Kind::Count:
            break;
    }
}

// The input codes a well-formed event may carry.
bool inputInRange(const engine::InputEvent& e, std::string& why) {
    using K = engine::InputEvent::Kind;
    // `why` must come in empty, because the result is whether it still is. Kinds without a case
    // here pass unchecked.
    switch (e.kind) {
        case K::Key:
        case K::MouseButton:
            if (e.code == 0 || e.code >= engine::kKeyCount) why = "a key code is out of range";
            break;
        case K::Pointer:
            if (e.code > static_cast<uint16_t>(engine::TouchPhase::Canceled))
                why = "a touch phase is out of range";
            break;
        case K::GamepadAxis:
            if (e.code >= static_cast<uint16_t>(engine::GamepadAxis::Count))
                why = "a gamepad axis is out of range";
            break;
        case K::ScriptAxis:
            // Valid codes are 0 to 3.
            if (e.code >= 4) why = "a virtual axis is out of range";
            break;
        case K::ScreenSize:
            // This event carries one side of the screen in `finger` and the other in `value`; both
            // must lie between 1 and kMaxScreenSide.
            if (e.finger < 1 || e.finger > kMaxScreenSide || e.value < 1.f || e.value > kMaxScreenSide)
                why = "a screen size is out of range";
            break;
        default:
            break;
    }
    return why.empty();
}

// On failure this returns whatever was filled in so far; the caller must test the reader before
// using it.
RecordedEvent readEvent(Reader& r) {
    RecordedEvent e;
    uint8_t kind = r.u8();
    if (!r.ok()) return e;
    // Checked before the cast, so the switch below sees only kinds that exist.
    if (kind >= static_cast<uint8_t>(RecordedEvent::Kind::Count)) {
        r.fail("an event has kind " + std::to_string(kind));
        return e;
    }
    e.kind = static_cast<RecordedEvent::Kind>(kind);
    switch (e.kind) {
        case RecordedEvent::Kind::Input: {
            uint8_t input = r.u8();
            if (r.ok() && input >= static_cast<uint8_t>(engine::InputEvent::Kind::Count)) {
                r.fail("an input event has kind " + std::to_string(input));
                return e;
            }
            e.input.kind = static_cast<engine::InputEvent::Kind>(input);
            e.input.code = r.u16();
            e.input.down = r.u8() != 0;
            e.input.finger = r.i32();
            e.input.position.x = r.f32();
            e.input.position.y = r.f32();
            e.input.value = r.f32();
            std::string why;
            // Needs all fields read successfully first, since a failed read leaves zeros that mean
            // nothing.
            if (r.ok() && !inputInRange(e.input, why)) r.fail(why);
            break;
        }
        case RecordedEvent::Kind::AdClick:
            e.x = r.f32();
            e.y = r.f32();
            break;
        case RecordedEvent::Kind::AdKey:
            break;
        case RecordedEvent::Kind::SetPref:
            e.text = r.text();
            e.pref = r.pref();
            if (r.ok() && !engine::PrefStore::validKey(e.text)) r.fail("a preference key is not valid");
            break;
        case RecordedEvent::Kind::TimeScale:
            e.x = r.f32();
            // 0 is accepted; only a negative scale is refused.
            if (r.ok() && e.x < 0.f) r.fail("a time scale is negative");
            break;
        case RecordedEvent::Kind::FrameTime:
            e.x = r.f32();
            if (r.ok() && !(e.x >= 0.f && e.x <= kMaxFrameTime)) r.fail("a frame time is out of range");
            break;
        case RecordedEvent::Kind::Call:
        case RecordedEvent::Kind::LoadScene:
            e.text = r.text();
            break;
        case RecordedEvent::Kind::Count:
            break;
    }
    return e;
}

// Four lists, each with its count in front: changed entries, removed serials, preferences set and
// preferences removed. An entry's name is written only when it is new; after that its serial alone
// stands for it.
void writeState(Writer& w, const CheckpointDelta& s) {
    w.u64(s.total);
    w.u32(s.entries);
    w.u32(static_cast<uint32_t>(s.changed.size()));
    for (const CheckpointDelta::Changed& c : s.changed) {
        w.u64(c.serial);
        w.u64(c.hash);
        w.u8(c.isNew ? 1 : 0);
        if (c.isNew) w.text(c.name);
    }
    w.u32(static_cast<uint32_t>(s.removed.size()));
    for (uint64_t serial : s.removed)
        w.u64(serial);
    w.u32(static_cast<uint32_t>(s.prefsSet.size()));
    for (const auto& [key, value] : s.prefsSet) {
        w.text(key);
        w.pref(value);
    }
    w.u32(static_cast<uint32_t>(s.prefsRemoved.size()));
    for (const std::string& key : s.prefsRemoved)
        w.text(key);
}

CheckpointDelta readState(Reader& r) {
    CheckpointDelta s;
    s.total = r.u64();
    s.entries = r.u32();
    // 17 is the smallest entry: 8 bytes of serial, 8 of hash and 1 flag. A name, if there is one,
    // comes on top.
    uint32_t n = r.count(17);
    // The test of r.ok() ends the loop at the first bad entry instead of filling the list with
    // empty ones.
    for (uint32_t i = 0; i < n && r.ok(); ++i) {
        CheckpointDelta::Changed c;
        c.serial = r.u64();
        c.hash = r.u64();
        c.isNew = r.u8() != 0;
        if (c.isNew) c.name = r.text();
        s.changed.push_back(std::move(c));
    }
    n = r.count(8);
    for (uint32_t i = 0; i < n && r.ok(); ++i)
        s.removed.push_back(r.u64());
    // A loose lower bound: an empty key takes 2 bytes and a value 5, so real entries need at least
    // 7. The reads inside the loop catch a list that passes here but is too short.
    n = r.count(4);
    for (uint32_t i = 0; i < n && r.ok(); ++i) {
        std::string key = r.text();
        engine::PrefValue v = r.pref();
        s.prefsSet.emplace_back(std::move(key), v);
    }
    // 2 bytes is an empty text, just its length.
    n = r.count(2);
    for (uint32_t i = 0; i < n && r.ok(); ++i)
        s.prefsRemoved.push_back(r.text());
    return s;
}

// Adds 9 bytes around the payload: type (1), length (4) and check sum (4).
std::string wrapChunk(char type, const std::string& payload) {
    Writer w;
    w.u8(static_cast<uint8_t>(type));
    w.u32(static_cast<uint32_t>(payload.size()));
    w.raw(payload);
    // Covers the type and length as well as the payload, so damage to those is noticed too. It is
    // computed before its own four bytes are appended; decode sums the same range.
    w.u32(crc32(w.bytes().data(), w.bytes().size()));
    return std::move(w.bytes());
}

// decode reads these fields back in this order. The build text is not among them: encodeStart puts
// it ahead of the chunk, where it can be compared before the header is parsed.
std::string encodeHeaderPayload(const RecordingHeader& h) {
    Writer w;
    w.u64(h.seed);
    w.f32(h.dt);
    w.u32(h.checkpointEvery);
    w.text(h.scene);
    w.u8(h.offline ? 1 : 0);
    w.i32(h.width);
    w.i32(h.height);
    w.u8(h.window ? 1 : 0);
    w.u8(h.freshStore ? 1 : 0);
    w.u32(static_cast<uint32_t>(h.store.size()));
    for (const auto& [key, value] : h.store) {
        w.text(key);
        w.pref(value);
    }
    return std::move(w.bytes());
}

}  // namespace

// The result followed by encodeChunk for each chunk in turn gives the same bytes as encode(), so a
// recording can also be produced piece by piece.
std::string Recording::encodeStart(const RecordingHeader& header) {
    Writer w;
    w.raw(std::string(kMagic, sizeof kMagic));
    w.u32(kFormatVersion);
    w.text(header.build);
    w.raw(wrapChunk(kHeaderChunk, encodeHeaderPayload(header)));
    return std::move(w.bytes());
}

std::string Recording::encodeChunk(const RecordingChunk& c) {
    Writer w;
    // The frame comes first in each chunk but the header; decode requires it to equal the frames
    // counted so far.
    w.u32(c.frame);
    switch (c.type) {
        case RecordingChunk::Type::Events:
            w.u32(static_cast<uint32_t>(c.events.size()));
            for (const RecordedEvent& e : c.events)
                writeEvent(w, e);
            break;
        case RecordingChunk::Type::Frames:
            w.u32(c.count);
            break;
        case RecordingChunk::Type::Checkpoint:
        case RecordingChunk::Type::End:
            writeState(w, c.state);
            break;
    }
    // The enumerator's value is itself the type byte, so it must match the letters decode switches
    // on.
    return wrapChunk(static_cast<char>(c.type), w.bytes());
}

std::string Recording::encode() const {
    std::string out = encodeStart(header);
    for (const RecordingChunk& c : chunks)
        out += encodeChunk(c);
    return out;
}

bool Recording::write(const std::filesystem::path& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = encode();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test because buffered bytes may only reach the disk here. A failed open
    // also leaves the stream failed, so the one check below covers opening, writing and closing.
    out.close();
    if (!out) {
        error = path.string() + ": cannot write the recording";
        return false;
    }
    return true;
}

std::optional<Recording> Recording::read(const std::filesystem::path& path, std::string& error) {
    // Opened without blocking, so a pipe with no writer cannot hang the game, and checked on the
    // open file itself: only a regular file of a bounded size is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path.string() + ": cannot read the recording (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    struct stat st {};
    std::string bytes;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && S_ISDIR(st.st_mode)) {
        error = path.string() + ": is a folder, not a recording";
        ok = false;
    } else if (ok && !S_ISREG(st.st_mode)) {
        error = path.string() + ": is not a regular file (a device, pipe or socket), not a recording";
        ok = false;
    } else if (ok && static_cast<uint64_t>(st.st_size) > kMaxRecordingBytes) {
        error = path.string() + ": is " + std::to_string(st.st_size / (1024 * 1024)) +
                " MB, more than a recording may be (" + std::to_string(kMaxRecordingBytes >> 20) + " MB)";
        ok = false;
    } else if (ok) {
        // A file that grows while it is read is cut at the bound and fails its checks.
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (got < bytes.size()) {
            error = path.string() + ": cannot read the recording (it ended early)";
            ok = false;
        }
    } else {
        error = path.string() + ": cannot read the recording (" + std::strerror(errno) + ")";
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return decode(bytes, path.string(), error);
}

std::optional<Recording> Recording::decode(const std::string& bytes, const std::string& name,
                                           std::string& error) {
    Recording rec;
    Reader start(bytes.data(), bytes.size());
    // The size is tested first so that memcmp does not read past a short file.
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = name + ": not a snapmire recording";
        return std::nullopt;
    }
    // Called only to step over the magic; its value is dropped.
    start.little(sizeof kMagic);
    const uint32_t format = start.u32();
    const std::string build = start.text();
    if (!start.ok()) {
        error = name + ": truncated before its header";
        return std::nullopt;
    }
    // Both the format and the build must match exactly. This comes before the header is parsed, so
    // a recording from another build gets this message and not one about corruption.
    if (format != kFormatVersion || build != versionText()) {
        error = name + ": recorded by snapmire " + build + " (recording format " + std::to_string(format) +
                "); this is snapmire " + versionText() + " (format " + std::to_string(kFormatVersion) +
                "), and a replay needs the same version to play the same game; record it again";
        return std::nullopt;
    }
    rec.header.build = build;

    // The first chunk starts where the reader stopped: with a 5-character build text that is 8 + 4
    // + 2 + 5 = 19.
    size_t pos = bytes.size() - start.left();
    uint32_t frames = 0;  // frames the chunks read so far account for
    int index = 0;        // chunk number, the header being 0
    bool ended = false;
    // Also entered when the bytes run out without an End chunk, or when some are left after one,
    // so that both are reported inside. The only clean way out is an End chunk that finishes
    // exactly at the last byte.
    while (pos < bytes.size() || !ended) {
        if (ended) {
            error = name + ": corrupt after its last frame " + std::to_string(frames) +
                    " (data after the end of the recording)";
            return std::nullopt;
        }
        // 5 bytes are the type and the length. Nothing left at all means the file stops between
        // two chunks; 1 to 4 bytes mean it stops inside one.
        if (bytes.size() - pos < 5) {
            error =
                name + ": truncated at frame " + std::to_string(frames) +
                (pos == bytes.size() ? " (the recording stops without its end; was the session cut short?)"
                                     : " (the file ends inside chunk " + std::to_string(index) + ")");
            return std::nullopt;
        }
        Reader head(bytes.data() + pos, 5);
        const char type = static_cast<char>(head.u8());
        const uint32_t length = head.u32();
        if (length > kMaxChunkBytes) {
            error = name + ": corrupt at frame " + std::to_string(frames) + " (chunk " +
                    std::to_string(index) + " claims " + std::to_string(length) + " bytes)";
            return std::nullopt;
        }
        // A chunk of length 20 takes 29 bytes in all. This must hold before the check sum is read
        // from its end.
        if (bytes.size() - pos < 5ull + length + 4) {
            error = name + ": truncated at frame " + std::to_string(frames) +
                    " (the file ends inside chunk " + std::to_string(index) + ")";
            return std::nullopt;
        }
        Reader tail(bytes.data() + pos + 5 + length, 4);
        // Tested before the fields are parsed, so accidental damage is reported as such and not as
        // some odd field value.
        if (tail.u32() != crc32(bytes.data() + pos, 5 + length)) {
            error = name + ": corrupt at frame " + std::to_string(frames) + " (chunk " +
                    std::to_string(index) + " fails its check sum)";
            return std::nullopt;
        }
        // Sees the payload alone, so a wrong field cannot run on into the check sum or the next
        // chunk.
        Reader r(bytes.data() + pos + 5, length);
        pos += 5ull + length + 4;
        // The first chunk must be the header. A second one further on is refused as an unknown
        // chunk type.
        if (index == 0) {
            if (type != kHeaderChunk) {
                error = name + ": corrupt at frame 0 (no header)";
                return std::nullopt;
            }
            RecordingHeader& h = rec.header;
            h.seed = r.u64();
            h.dt = r.f32();
            h.checkpointEvery = r.u32();
            h.scene = r.text();
            h.offline = r.u8() != 0;
            h.width = r.i32();
            h.height = r.i32();
            h.window = r.u8() != 0;
            h.freshStore = r.u8() != 0;
            uint32_t n = r.count(4);
            for (uint32_t i = 0; i < n && r.ok(); ++i) {
                std::string key = r.text();
                engine::PrefValue v = r.pref();
                if (r.ok() && !engine::PrefStore::validKey(key)) r.fail("a preference key is not valid");
                h.store.emplace_back(std::move(key), v);
            }
            if (r.ok() && !(h.dt >= kMinFrameTime && h.dt <= kMaxFrameTime))
                r.fail("the frame time is out of range");
            if (r.ok() &&
                (h.width < 1 || h.width > kMaxScreenSide || h.height < 1 || h.height > kMaxScreenSide))
                r.fail("the screen size is out of range");
            if (r.ok() && h.checkpointEvery == 0) r.fail("the checkpoint interval is 0");
            // Leftover bytes mean the writer and this reader disagree about the fields, even
            // though the check sum is right.
            if (r.ok() && !r.atEnd()) r.fail("the header is longer than its fields");
            if (!r.ok()) {
                error = name + ": corrupt header: " + r.why();
                return std::nullopt;
            }
            ++index;
            continue;
        }
        RecordingChunk c;
        c.frame = r.u32();
        switch (type) {
            case 'E': {
                c.type = RecordingChunk::Type::Events;
                // The smallest event is 1 byte: an AdKey is nothing but its kind.
                uint32_t n = r.count(1);
                for (uint32_t i = 0; i < n && r.ok(); ++i)
                    c.events.push_back(readEvent(r));
                break;
            }
            case 'F':
                c.type = RecordingChunk::Type::Frames;
                c.count = r.u32();
                break;
            case 'C':
            case 'Z':
                // Both types hold a state and are read alike; End also closes the recording.
                c.type = type == 'C' ? RecordingChunk::Type::Checkpoint : RecordingChunk::Type::End;
                c.state = readState(r);
                break;
            default:
                r.fail(std::string("unknown chunk type ") + std::to_string(static_cast<unsigned char>(type)));
        }
        if (r.ok() && !r.atEnd()) r.fail("the chunk is longer than its fields");
        // After runs of 30 and 12 frames the next chunk must say 42. A Frames chunk names the
        // frame it starts at, so its own count is not yet included here.
        if (r.ok() && c.frame != frames)
            r.fail("it belongs to frame " + std::to_string(c.frame) + " where frame " +
                   std::to_string(frames) + " comes next");
        // The sum is made in 64 bits: 4294967290 + 10 would wrap to 4 in 32 bits and slip through.
        // An empty run is refused as well.
        if (r.ok() && c.type == RecordingChunk::Type::Frames &&
            (c.count == 0 || frames + uint64_t{c.count} > UINT32_MAX))
            r.fail("a run of " + std::to_string(c.count) + " frames");
        if (!r.ok()) {
            error = name + ": corrupt at frame " + std::to_string(frames) + " (chunk " +
                    std::to_string(index) + ": " + r.why() + ")";
            return std::nullopt;
        }
        // Only Frames chunks advance the count; events and checkpoints apply at the frame already
        // reached.
        if (c.type == RecordingChunk::Type::Frames) frames += c.count;
        if (c.type == RecordingChunk::Type::End) ended = true;
        rec.chunks.push_back(std::move(c));
        ++index;
    }
    // The sum of all runs, which is the length of the recording in frames.
    rec.frames = frames;
    return rec;
}

}  // namespace app
