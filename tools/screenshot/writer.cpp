#include "tools/screenshot/writer.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <chrono>
#include <span>
#include <system_error>

#include "platform/io/files.h"

namespace hh::shot {
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Writes all of `bytes`, riding out signals and short writes; false with errno in *err.
bool WriteAll(int fd, std::span<const uint8_t> bytes, int* err) {
    const uint8_t* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, std::min<size_t>(left, size_t{1} << 30));
        if (n < 0) {
            if (errno == EINTR) continue;
            *err = errno;
            return false;
        }
        if (n == 0) {  // no progress and no error: treat as a full device rather than spin
            *err = ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Writes `block` (whole rows of `rowBytes`, bottom row first) top row first, straight from the
// block: no flipped copy, a thousand rows a system call.
bool WriteRowsTopFirst(int fd, std::span<const uint8_t> block, size_t rowBytes, int* err) {
    if (block.size() % rowBytes != 0) {
        *err = EINVAL;
        return false;
    }
    constexpr int kBatch = 1024;  // IOV_MAX on Linux
    const size_t rows = block.size() / rowBytes;
    size_t row = 0;     // rows fully written, counted from the top
    size_t offset = 0;  // bytes of the next row already written
    struct iovec iov[kBatch];
    while (row < rows) {
        int count = 0;
        for (size_t r = row; r < rows && count < kBatch; ++r, ++count) {
            const size_t skip = r == row ? offset : 0;
            iov[count].iov_base = const_cast<uint8_t*>(block.data() + (rows - 1 - r) * rowBytes + skip);
            iov[count].iov_len = rowBytes - skip;
        }
        const ssize_t n = ::writev(fd, iov, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            *err = errno;
            return false;
        }
        if (n == 0) {
            *err = ENOSPC;
            return false;
        }
        const size_t done = offset + static_cast<size_t>(n);
        row += done / rowBytes;
        offset = done % rowBytes;
    }
    return true;
}

// Writes the RGB of an RGBX block (`width` x `height`, bottom row first), top row first when
// `topFirst`, a band of rows at a time through `scratch`: no whole-picture copy.
bool WriteRgbxRows(int fd, std::span<const uint8_t> block, int width, int height, bool topFirst,
                   std::vector<uint8_t>& scratch, int* err) {
    constexpr int kBandRows = 64;
    const size_t inRow = static_cast<size_t>(width) * 4, outRow = static_cast<size_t>(width) * 3;
    if (block.size() != inRow * static_cast<size_t>(height)) {
        *err = EINVAL;
        return false;
    }
    scratch.resize(outRow * kBandRows);
    for (int first = 0; first < height; first += kBandRows) {
        const int rows = std::min(kBandRows, height - first);
        for (int r = 0; r < rows; ++r) {
            const int written = first + r;  // rows counted in the file's order
            const int source = topFirst ? height - 1 - written : written;
            RgbxToRgb(block.data() + static_cast<size_t>(source) * inRow, scratch.data() + r * outRow,
                      static_cast<size_t>(width));
        }
        if (!WriteAll(fd, std::span<const uint8_t>(scratch.data(), outRow * rows), err)) return false;
    }
    return true;
}

#if defined(__SSE2__)
void StreamCopy(uint8_t* dst, const uint8_t* src, size_t n) {
    size_t i = 0;
    const size_t misalign = reinterpret_cast<uintptr_t>(dst) & 15;
    if (misalign) {
        i = std::min(n, 16 - misalign);
        std::memcpy(dst, src, i);
    }
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i + 48));
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 16), b);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 32), c);
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i + 48), d);
    }
    std::memcpy(dst + i, src + i, n - i);
    _mm_sfence();  // streaming stores are weakly ordered: publish them before the hand-off
}
#endif

// Below this, streaming stores gain nothing over a cached copy.
[[maybe_unused]] constexpr size_t kStreamCopyMinBytes = 256 * 1024;

// Buffers kept for reuse beyond the jobs that can be pending at once are just freed.
constexpr size_t kMinRecycledBytes = 64 * 1024;

}  // namespace

void CopyForWriter(std::span<const uint8_t> from, std::span<uint8_t> to) {
    const size_t n = std::min(from.size(), to.size());
#if defined(__SSE2__)
    if (n >= kStreamCopyMinBytes) return StreamCopy(to.data(), from.data(), n);
#endif
    if (n) std::memcpy(to.data(), from.data(), n);
}

int GameWriterThreads() { return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 2, 4); }

ScreenshotWriter::ScreenshotWriter(Options options) : options_(std::move(options)) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    options_.workers = 0;  // a browser build without threads: every job is written in Submit
#else
    options_.workers = std::clamp(options_.workers, 0, 16);
#endif
    options_.maxInFlight = std::max(options_.maxInFlight, 1);
    options_.maxNameTries = std::max(options_.maxNameTries, 1);
    threads_.reserve(static_cast<size_t>(options_.workers));
    for (int i = 0; i < options_.workers; ++i) threads_.emplace_back([this] { Run(); });
}

ScreenshotWriter::~ScreenshotWriter() {
    WaitIdle();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workAvailable_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void ScreenshotWriter::Submit(Job job) {
    std::unique_lock lock(mutex_);
    if (inFlight_ >= options_.maxInFlight) {
        const auto start = std::chrono::steady_clock::now();
        slotFreed_.wait(lock, [&] { return inFlight_ < options_.maxInFlight; });
        const int64_t waited = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now() - start).count();
        stats_.longestSubmitWaitNs = std::max(stats_.longestSubmitWaitNs, waited);
    }
    ++inFlight_;
    ++stats_.submitted;
    stats_.peakInFlight = std::max(stats_.peakInFlight, inFlight_);
    if (threads_.empty()) {
        // No workers: the caller writes the job itself, and it is done when Submit returns.
        lock.unlock();
        Finish(job, inlineEncoded_);
        return;
    }
    queue_.push_back(std::move(job));
    lock.unlock();
    workAvailable_.notify_one();
}

void ScreenshotWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    slotFreed_.wait(lock, [&] { return inFlight_ == 0; });
}

std::vector<uint8_t> ScreenshotWriter::TakeBuffer(size_t size) {
    std::vector<uint8_t> buffer;
    {
        std::lock_guard lock(mutex_);
        // Same size first (no resize at all), else any that is big enough.
        auto it = std::find_if(freeBuffers_.begin(), freeBuffers_.end(), [&](auto& b) { return b.size() == size; });
        if (it == freeBuffers_.end())
            it = std::find_if(freeBuffers_.begin(), freeBuffers_.end(), [&](auto& b) { return b.capacity() >= size; });
        if (it != freeBuffers_.end()) {
            buffer = std::move(*it);
            freeBuffers_.erase(it);
        }
    }
    buffer.resize(size);
    return buffer;
}

void ScreenshotWriter::ReserveBuffers(int count, size_t size) {
    const size_t limit = static_cast<size_t>(options_.maxInFlight) + 1;
    for (int i = 0; i < count; ++i) {
        {
            std::lock_guard lock(mutex_);
            if (freeBuffers_.size() >= limit) return;
        }
        std::vector<uint8_t> buffer(size);  // zero-filled: every page is touched here, not later
        std::lock_guard lock(mutex_);
        freeBuffers_.push_back(std::move(buffer));
    }
}

std::vector<uint8_t> ScreenshotWriter::TakeBufferCopy(std::span<const uint8_t> pixels) {
    std::vector<uint8_t> buffer = TakeBuffer(pixels.size());
    CopyForWriter(pixels, buffer);
    return buffer;
}

ScreenshotWriter::Stats ScreenshotWriter::GetStats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void ScreenshotWriter::Log(bool warning, const std::string& line) {
    if (options_.log) options_.log(warning, line);
}

void ScreenshotWriter::Run() {
    std::vector<uint8_t> encoded;  // this worker's PNG/JPEG output, reused
    for (;;) {
        Job job;
        bool hurried = false;
        {
            std::unique_lock lock(mutex_);
            workAvailable_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing left
            job = std::move(queue_.front());
            queue_.pop_front();
            // Another capture in flight besides this one: captures come faster than a
            // careful PNG takes (a held key), so PNGs are made the fastest way until the
            // writer is idle again, rather than let the frames wait for a slot.
            hurried = inFlight_ > 1;
        }
        Finish(job, encoded, hurried);
    }
}

void ScreenshotWriter::Finish(Job& job, std::vector<uint8_t>& encoded, bool hurried) {
    Process(job, encoded, hurried);
    {
        std::lock_guard lock(mutex_);
        if (job.data.capacity() >= kMinRecycledBytes &&
            freeBuffers_.size() < static_cast<size_t>(options_.maxInFlight) + 1)
            freeBuffers_.push_back(std::move(job.data));
        --inFlight_;
    }
    slotFreed_.notify_all();
}

void ScreenshotWriter::Process(Job& job, std::vector<uint8_t>& encoded, bool hurried) {
    WriteResult result;
    auto finish = [&] {
        {
            std::lock_guard logLock(logMutex_);
            if (result.ok)
                Log(false, "Wrote screenshot " + result.filename + " of size " + std::to_string(result.bytes));
            else
                Log(true, "Could not write screenshot " + result.filename + ": " + result.error);
            if (job.onDone) job.onDone(result);
        }
        std::lock_guard lock(mutex_);
        ++(result.ok ? stats_.written : stats_.failed);
    };

    // The name to report if we fail before any file is tried.
    result.filename = job.nameFor ? job.nameFor(job.firstNumber) : job.filename;
    if (job.nameFor) result.number = job.firstNumber;

    std::span<const uint8_t> body = job.data;
    std::span<const uint8_t> header = job.header;
    const bool rgbx = job.pixels == Pixels::Rgbx;
    if (rgbx && job.encode == Job::None) {
        const size_t rgb = RgbBlockSize(job.width, job.height);
        if (rgb == 0 || job.data.size() != rgb / 3 * 4 || (job.rowBytes != 0 && job.rowBytes != rgb / job.height)) {
            result.error = "RGBX block of " + std::to_string(job.data.size()) + " bytes does not match " +
                           std::to_string(job.width) + "x" + std::to_string(job.height);
            return finish();
        }
    }
    if (job.encode != Job::None) {
        std::string error;
        const bool ok = job.encode == Job::Png
                            ? EncodePng(job.width, job.height, job.data, encoded, &error, job.pixels,
                                        hurried ? PngEffort::Fast : PngEffort::Small,
                                        // Alone in flight, the other workers are idle: the picture
                                        // is deflated in strips on as many threads as the pool has.
                                        hurried ? 1 : std::max(1, options_.workers))
                            : EncodeJpeg(job.width, job.height, job.data, job.jpegQuality, encoded, &error, job.pixels);
        if (!ok) {
            result.error = error;
            return finish();
        }
        body = encoded;
    }

    if (result.filename.empty()) {
        result.error = "empty file name";
        return finish();
    }
    // Written whole under a hidden temporary name first, then moved to its name without ever
    // replacing one: a kill or a full disk never leaves a cut-off picture under a name later
    // runs count as taken. (A kill can leave the temporary file; the next start removes it.)
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempNameFor(result.filename);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        result.error = ErrnoText(errno);
        return finish();
    }
    int err = 0;
    bool ok = WriteAll(fd, header, &err);
    if (ok && rgbx && job.encode == Job::None)
        ok = WriteRgbxRows(fd, body, job.width, job.height, job.rowBytes > 0, encoded, &err);
    else if (ok)
        ok = job.rowBytes > 0 ? WriteRowsTopFirst(fd, body, job.rowBytes, &err) : WriteAll(fd, body, &err);
    if (::close(fd) != 0 && ok) {  // late write-back errors (quota, network file systems) show here
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        result.error = ErrnoText(err);
        return finish();
    }

    // Never overwrite: move on to the next number when a name is taken.
    const int tries = job.nameFor ? options_.maxNameTries : 1;
    bool placed = false;
    for (int i = 0; i < tries && !placed; ++i) {
        if (job.nameFor) {
            result.number = job.firstNumber + i;
            result.filename = job.nameFor(result.number);
        }
        bool taken = false;
        std::string error;
        if (RenameNoReplace(temp, result.filename, &taken, &error)) {
            placed = true;
        } else if (!taken || !job.nameFor) {
            ::unlink(temp.c_str());
            result.error = taken ? "file exists (screenshots never overwrite)" : error;
            return finish();
        }
    }
    if (!placed) {
        ::unlink(temp.c_str());
        result.error = "no free file name among " + std::to_string(tries) + " numbers from " +
                       std::to_string(job.firstNumber);
        return finish();
    }
    result.ok = true;
    result.bytes = rgbx && job.encode == Job::None ? body.size() / 4 * 3 : body.size();
    finish();
}

}  // namespace hh::shot
