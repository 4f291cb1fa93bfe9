#include "media/container_probe.h"

#include "core/ascii_case.h"
#include "core/file_system.h"
#include "core/regular_file.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <dlfcn.h>
#include <memory>
#include <optional>
#include <type_traits>

namespace trelomat {

namespace {

// What libavformat reads through at a time; the headers it needs lie at the start of the file.
constexpr int kBufferSize = 4096;

// libavformat and the libraries under it, over a hundred on a desktop, take longer to load than
// a whole run over a folder without movies: they are loaded when the first movie is read.
struct Libav {
    decltype(&av_find_input_format) findInputFormat;
    decltype(&av_malloc) malloc;
    decltype(&av_free) free;
    decltype(&av_freep) freep;
    decltype(&avio_alloc_context) allocIo;
    decltype(&avio_context_free) freeIo;
    decltype(&avformat_alloc_context) allocInput;
    decltype(&avformat_open_input) openInput;
    decltype(&avformat_close_input) closeInput;
};

// The library of the major version the program was built with; nothing when it cannot be
// loaded, and every movie then counts as unknown.
const Libav* libav() {
    static const std::optional<Libav> loaded = []() -> std::optional<Libav> {
        void* library = ::dlopen("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
                                 RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return std::nullopt;
        bool complete = true;
        const auto bind = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                ::dlsym(library, name));
            complete = complete && function;
        };
        Libav av{};
        bind(av.findInputFormat, "av_find_input_format");
        bind(av.malloc, "av_malloc");
        bind(av.free, "av_free");
        bind(av.freep, "av_freep");
        bind(av.allocIo, "avio_alloc_context");
        bind(av.freeIo, "avio_context_free");
        bind(av.allocInput, "avformat_alloc_context");
        bind(av.openInput, "avformat_open_input");
        bind(av.closeInput, "avformat_close_input");
        decltype(&av_log_set_level) setLogLevel = nullptr;
        bind(setLogLevel, "av_log_set_level");
        if (!complete)
            return std::nullopt;
        // A damaged movie is an ordinary case here; libavformat's complaints would only be noise.
        setLogLevel(AV_LOG_QUIET);
        return av;
    }();
    return loaded ? &*loaded : nullptr;
}

const char* demuxerFor(std::string_view extension) {
    for (const std::string_view matroska : {"mkv", "webm"})
        if (equalIgnoringCase(extension, matroska))
            return "matroska";
    for (const std::string_view quickTime : {"mp4", "m4v", "mov"})
        if (equalIgnoringCase(extension, quickTime))
            return "mov";
    return nullptr;
}

// The movie as libavformat reads it: through the descriptor already checked to be a regular
// file, so the name cannot be swapped for a FIFO between the check and the read.
struct OpenMovie {
    FileSystem& fs;
    int fd;
    std::int64_t size;
    std::int64_t unread; // what the bounds still allow to be read
    std::chrono::steady_clock::time_point deadline;
    std::int64_t position = 0;
    bool overrun = false; // the headers took more than the bounds allow

    bool pastBounds() {
        overrun = overrun || std::chrono::steady_clock::now() >= deadline;
        return overrun;
    }
};

int readPacket(void* opaque, std::uint8_t* buffer, int size) {
    auto& movie = *static_cast<OpenMovie*>(opaque);
    if (movie.unread == 0)
        movie.overrun = true;
    if (movie.pastBounds())
        return AVERROR_EXIT;
    const auto wanted = static_cast<size_t>(std::min<std::int64_t>(size, movie.unread));
    const ssize_t n = movie.fs.pread(movie.fd, buffer, wanted, static_cast<off_t>(movie.position));
    if (n < 0)
        return AVERROR(errno);
    if (n == 0)
        return AVERROR_EOF;
    movie.position += n;
    movie.unread -= n;
    return static_cast<int>(n);
}

// libavformat asks this between steps that may take long; the read callback checks it too.
int interrupted(void* opaque) {
    return static_cast<OpenMovie*>(opaque)->pastBounds() ? 1 : 0;
}

std::int64_t seekTo(void* opaque, std::int64_t offset, int whence) {
    auto& movie = *static_cast<OpenMovie*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return movie.size;
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += movie.position;
        break;
    case SEEK_END:
        offset += movie.size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if (offset < 0)
        return AVERROR(EINVAL);
    movie.position = offset;
    return offset;
}

struct IoDeleter {
    const Libav& av;
    void operator()(AVIOContext* io) const {
        av.freep(&io->buffer); // libavformat may have replaced the buffer it was given
        av.freeIo(&io);
    }
};

struct InputDeleter {
    const Libav& av;
    void operator()(AVFormatContext* input) const { av.closeInput(&input); }
};

MovieData fromHeaders(const AVFormatContext& input) {
    for (unsigned i = 0; i < input.nb_streams; ++i) {
        const AVStream& stream = *input.streams[i];
        // A cover picture is a video stream of one frame; it says nothing of the movie.
        if (stream.codecpar->codec_type != AVMEDIA_TYPE_VIDEO ||
            (stream.disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        AVRational rate = stream.avg_frame_rate;
        if (rate.num <= 0 || rate.den <= 0)
            rate = stream.r_frame_rate;
        if (rate.num <= 0 || rate.den <= 0)
            return {};
        long double seconds = 0;
        if (input.duration > 0)
            seconds = static_cast<long double>(input.duration) / AV_TIME_BASE;
        else if (stream.duration > 0)
            seconds = static_cast<long double>(stream.duration) * stream.time_base.num /
                      stream.time_base.den;
        seconds = std::trunc(seconds);
        if (!(seconds >= 0 && seconds <= static_cast<long double>(INT32_MAX)))
            return {};
        MovieData result;
        result.fps = static_cast<Fps>(rate.num) / static_cast<Fps>(rate.den);
        result.seconds = static_cast<std::int32_t>(seconds);
        // libavformat passes on the header's picture size unchecked: a damaged header can give
        // a negative one. The rate and running time still hold; the size is then unknown.
        if (stream.codecpar->width > 0 && stream.codecpar->height > 0) {
            result.width = stream.codecpar->width;
            result.height = stream.codecpar->height;
        }
        return result;
    }
    return {};
}

} // namespace

MovieData readContainerHeader(const std::string& path, std::string_view extension, FileSystem& fs,
                              const ProbeBounds& bounds) {
    const char* demuxer = demuxerFor(extension);
    const Libav* av = demuxer ? libav() : nullptr;
    const AVInputFormat* format = av ? av->findInputFormat(demuxer) : nullptr;
    if (!format)
        return {};
    const RegularFile file = openRegularFile(fs, path.c_str());
    if (!file)
        return {};

    OpenMovie movie{fs, file.handle.get(), file.info.st_size,
                    std::max<std::int64_t>(bounds.bytes, 0),
                    std::chrono::steady_clock::now() + bounds.time};
    auto* buffer = static_cast<unsigned char*>(av->malloc(kBufferSize));
    if (!buffer)
        return {};
    std::unique_ptr<AVIOContext, IoDeleter> io(
        av->allocIo(buffer, kBufferSize, 0, &movie, readPacket, nullptr, seekTo), IoDeleter{*av});
    if (!io) {
        av->free(buffer);
        return {};
    }
    AVFormatContext* opened = av->allocInput();
    if (!opened)
        return {};
    opened->pb = io.get();
    opened->flags |= AVFMT_FLAG_CUSTOM_IO;
    opened->interrupt_callback = {interrupted, &movie};
    // On failure libavformat frees the context itself.
    if (av->openInput(&opened, nullptr, format, nullptr) != 0)
        return {};
    const std::unique_ptr<AVFormatContext, InputDeleter> input(opened, InputDeleter{*av});
    // A demuxer may take a read it was refused for the end of the file and still succeed.
    if (movie.pastBounds())
        return {};
    return fromHeaders(*input);
}

} // namespace trelomat
