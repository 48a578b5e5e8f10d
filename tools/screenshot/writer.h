// Background screenshot writer: a few worker threads encode and write captures so the frame
// that takes a screenshot only pays for one copy of the pixels.
//
//   hh::shot::ScreenshotWriter writer({.workers = 2, .maxInFlight = 8,
//                                      .log = [](bool warning, const std::string& line) { ... }});
//   hh::shot::Job job;
//   job.data = writer.TakeBuffer(w * h * 4);      // recycled, no fresh page faults
//   target.ReadRgbx(job.data);                     // read straight in: no copy at all
//   job.pixels = hh::shot::Pixels::Rgbx;           // the fourth bytes are dropped here, off the frame
//   // or, from pixels you already hold:  job.data = writer.TakeBufferCopy(pixels);
//   job.header = hh::shot::PpmHeader(w, h);        // or job.encode = Job::Png / Job::Jpeg + size
//   job.nameFor = [](int n) { return "Screenshots/shot_" + std::to_string(n) + ".ppm"; };
//   job.firstNumber = nextNumber;                  // the result reports the number really used
//   writer.Submit(std::move(job));                 // blocks only while maxInFlight jobs are pending
//
// A PNG alone in flight is deflated in strips on as many threads as the pool has workers (the
// others are idle meanwhile); while other captures are in flight too (a held key) each PNG takes
// the fast form on its own worker, so the pool keeps up rather than make the frames wait.
// Files are written under a hidden temporary name (TempNameFor) and then moved to their name
// without replacing: an existing file is never overwritten, and a kill never leaves a cut-off
// file under a real name. With `nameFor` the worker tries firstNumber, firstNumber+1, ... until
// a name is free and reports what it used.
// Success logs "Wrote screenshot {file} of size {bytes}" (bytes of the data, header not counted;
// for PNG/JPEG the encoded length; RGB bytes for an RGBX block); any failure logs one warning naming the file and the reason
// and leaves no partial file. Nothing is ever dropped. The log and onDone callbacks run on worker
// threads, one at a time; they must not call Submit (it could wait on itself).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "tools/screenshot/encoders.h"

namespace hh::shot {

// Outcome of one job, handed to Job::onDone.
struct WriteResult {
    bool ok = false;
    std::string filename;   // file written, or the one that failed
    int number = -1;        // number passed to nameFor for that file; -1 for a fixed filename
    size_t bytes = 0;       // data bytes written (header excluded)
    std::string error;      // reason, on failure
};

struct Job {
    enum Encode { None, Png, Jpeg };

    std::string filename;                      // exact file to create, used when nameFor is empty
    std::function<std::string(int)> nameFor;   // file name for number n, tried from firstNumber up
    int firstNumber = 1;
    std::vector<uint8_t> header;               // written first, as is (e.g. PpmHeader())
    std::vector<uint8_t> data;                 // written after the header; with Png/Jpeg the
                                               // bottom-up RGB block to encode instead
    size_t rowBytes = 0;                       // > 0: `data` is whole rows of this many bytes,
                                               // bottom row first, written top row first (PPM)
    Pixels pixels = Pixels::Rgb;               // Rgbx: `data` is width x height pixels of 4 bytes,
                                               // bottom row first, and what is written or encoded
                                               // is their RGB (rowBytes, if set, is then width*3)
    Encode encode = None;
    int width = 0, height = 0;                 // pixels of `data`, for Png/Jpeg
    int jpegQuality = 75;                      // 1..100
    std::function<void(const WriteResult&)> onDone;  // optional, worker thread, after the log line
};

// memcpy for a buffer that goes to a writer thread: large copies use streaming stores that
// bypass the caches, since this thread will not read the copy again. Right after a capture has
// been written the caches are cold and this is about 3x faster than memcpy; when they are hot
// it costs about the same. Copies min(from.size(), to.size()) bytes.
void CopyForWriter(std::span<const uint8_t> from, std::span<uint8_t> to);

// Worker threads for the game's writer pool: half the machine's cores, 2 to 4. A key held at
// 60 captures a second on a detailed scene takes about four to encode 1080p PNGs as fast as they
// come; a four-core phone keeps two cores for the game.
int GameWriterThreads();

class ScreenshotWriter {
public:
    using LogFn = std::function<void(bool warning, const std::string& line)>;

    struct Options {
        int workers = 2;          // threads, clamped to 0..16; with 0 (always in a browser build
                                  // without threads) Submit writes the job before it returns
        int maxInFlight = 8;      // jobs queued or being written before Submit waits; >= 1
        int maxNameTries = 10000; // numbers tried per job before giving up
        LogFn log;                // receives every result line; may be empty
    };

    struct Stats {
        uint64_t submitted = 0, written = 0, failed = 0;
        int peakInFlight = 0;
        int64_t longestSubmitWaitNs = 0;   // longest time a Submit call waited for a free slot
    };

    explicit ScreenshotWriter(Options options);
    // Finishes every submitted job, then stops the workers.
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Queues `job`; waits while maxInFlight jobs are already pending. Never drops a job.
    void Submit(Job job);
    // Returns once every job submitted so far has been written or has failed.
    void WaitIdle();
    // A buffer of exactly `size` bytes, recycled from finished jobs when one is large enough
    // (contents unspecified). Hand it back through Job::data.
    std::vector<uint8_t> TakeBuffer(size_t size);
    // TakeBuffer(pixels.size()) filled with `pixels` by CopyForWriter().
    std::vector<uint8_t> TakeBufferCopy(std::span<const uint8_t> pixels);
    // Allocates `count` buffers of `size` bytes into the pool now (at load time, say), so the
    // first captures do not pay ~5 ms of page faults each. The pool keeps at most maxInFlight + 1.
    void ReserveBuffers(int count, size_t size);

    Stats GetStats() const;

private:
    void Run();
    // Process, then recycle and free the slot. `hurried`: other jobs are in flight too.
    void Finish(Job& job, std::vector<uint8_t>& encoded, bool hurried = false);
    void Process(Job& job, std::vector<uint8_t>& encoded, bool hurried);
    void Log(bool warning, const std::string& line);

    Options options_;
    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;   // workers wait here
    std::condition_variable slotFreed_;       // Submit and WaitIdle wait here
    std::deque<Job> queue_;
    int inFlight_ = 0;
    bool stopping_ = false;
    Stats stats_;
    std::vector<std::vector<uint8_t>> freeBuffers_;
    std::mutex logMutex_;
    std::vector<std::thread> threads_;
    std::vector<uint8_t> inlineEncoded_;  // Submit's PNG/JPEG output without workers
};

}  // namespace hh::shot
