// The developer screenshot tool: a ScreenShot on a camera writes that camera's view to numbered
// image files.
//
//   { "type": "ScreenShot" }                             // on the object with the Camera
//   { "type": "ScreenShot", "format": "PNG", "captureWidth": 640, "captureHeight": 360 }
//
// K takes one capture, V held takes one every frame, and CaptureScreenshot() (bind a HUD button
// to it) takes one in the next frame step. Files go to <data folder>/screenshots as
// screen_{w}x{h}_{n}.{ext}; each is logged as "Wrote screenshot {file} of size {bytes}".
//
// The frame renders and reads the pixels back into a job buffer; dropping the read-back's fourth
// byte, encoding and the disk write happen on the runtime's ScreenshotSystem, a small writer pool
// that outlives scenes and is drained when the runtime ends. The frame waits only when the pool already has its fill of jobs in flight: a
// capture is never dropped. Without a RenderSystem in the runtime a capture warns once and
// writes nothing.
//
// Our sound forms of what the tool leaves open: a file that exists is never overwritten (the name
// moves on to the next free number, and names never repeat within a run); a folder that cannot
// be made or a file that cannot be written gives one warning naming the file and the reason, and
// the game goes on.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/runtime.h"
#include "platform/render/render_system.h"
#include "tools/screenshot/writer.h"

namespace hh::shot {

// A capture area in pixels.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
};

// The capture's picture: its size. Its pixels (8-bit red, green, blue, bottom row first) go from
// the read-back straight into the writer's job buffer, so no copy of them is kept here.
struct CaptureImage {
    int width = 0, height = 0;
};

class ScreenShot : public Component {
public:
    HH_KIND(ScreenShot)
    enum class Format { RAW = 0, JPG = 1, PNG = 2, PPM = 3 };

    int captureWidth = 1920;                 // pixels
    int captureHeight = 1080;                // pixels
    GameObject* hideGameObject = nullptr;    // hidden during each capture, shown again after it
    bool optimizeForManyScreenshots = true;  // keep the capture texture between captures
    Format format = Format::PPM;
    std::string folder;                      // filled in at the first capture when empty

    // Requests one capture, taken in the next frame step.
    void CaptureScreenshot();
    // The frame step: K, V and pending requests.
    void Update() override;

    // The file extension of `format`: its name in lower case ("ppm" for any unknown value).
    static const char* Extension(Format format);

    static void Describe(KindBuilder<ScreenShot>& k);

private:
    void Capture();
    void DropCaptureTexture();
    // The full path of the next file; advances `counter`.
    std::string uniqueFilename(int width, int height);

    Rect rect;                            // set when the capture texture is built
    render::OwnedTarget renderTexture;    // colour + 24-bit depth, rect's size
    std::unique_ptr<CaptureImage> screenShot;
    int counter = 0;                      // number used in the next file name
    bool captureScreenshot = false;       // a single capture is pending
    bool captureVideo = false;            // V is held in this frame

    int lastNumber_ = 0;                  // number in the name uniqueFilename returned last
    std::string folderError_;             // why the derived folder could not be made, if it could not
};

// The runtime's screenshot writer: a bounded pool shared by every ScreenShot of every scene.
class ScreenshotSystem : public RuntimeSystem {
public:
    // `options.log` is ignored: lines go to hh::Log.
    explicit ScreenshotSystem(ScreenshotWriter::Options options = {.workers = GameWriterThreads()});
    // Finishes every submitted capture.
    ~ScreenshotSystem() override;

    // The system of `runtime`, added at the first call.
    static ScreenshotSystem& Of(Runtime& runtime);

    // Queues a job; waits only while the pool's jobs in flight are at their cap.
    void Submit(Job job);
    // A recycled buffer holding a copy of `pixels` for a job.
    std::vector<uint8_t> TakeBufferCopy(std::span<const uint8_t> pixels);
    // A recycled buffer of `size` bytes (contents unspecified) for a job to read into.
    std::vector<uint8_t> TakeBuffer(size_t size);
    // Returns once every capture submitted so far has been written or has failed.
    void WaitIdle();
    // The latest results (up to the last 1024), oldest first.
    std::vector<WriteResult> Results() const;
    ScreenshotWriter::Stats Stats() const;
    // Logs `text` as a warning the first time this runtime is told it; false after that.
    bool WarnOnce(const std::string& text);

private:
    static constexpr size_t kKeptResults = 1024;
    mutable std::mutex mutex_;
    std::deque<WriteResult> results_;
    std::set<std::string> warned_;
    std::unique_ptr<ScreenshotWriter> writer_;  // last member: drained first on destruction
};

// Requests one capture of the main camera after every scene load, adding a ScreenShot to it when
// it has none (`house run --screenshots`).
class CaptureOnLoad : public RuntimeSystem {
public:
    void SceneLoaded(Scene& scene) override;
    void LatePhase() override;

private:
    bool pending_ = false;
};

}  // namespace hh::shot
