#include "tools/screenshot/screenshot.h"

#include <sys/stat.h>

#include "platform/core/camera.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/io/files.h"
#include "platform/io/log.h"
#include "tools/screenshot/encoders.h"

namespace hh::shot {
namespace {

constexpr int kJpegQuality = 75;
// Numbers tried past files already present before a capture gives up on its name.
constexpr int kMaxSkippedNames = 10000;

// Anything at all with this name (a file, a folder, a dangling link) keeps a capture off it.
bool NameTaken(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// "{0}/screen_{1}x{2}_{3}.{4}"
std::string FileName(const std::string& folder, int width, int height, int number, const char* ext) {
    return JoinPath(folder, "screen_" + std::to_string(width) + "x" + std::to_string(height) + "_" +
                                std::to_string(number) + "." + ext);
}

std::string PrivateState(ScreenShot&, const nlohmann::json&, SceneResolver&) {
    return "private state cannot be set from a scene file";
}

}  // namespace

// --- ScreenShot ---------------------------------------------------------------------------------

void ScreenShot::Describe(KindBuilder<ScreenShot>& k) {
    k.field("captureWidth", &ScreenShot::captureWidth)
        .field("captureHeight", &ScreenShot::captureHeight)
        .field("hideGameObject", &ScreenShot::hideGameObject)
        .optional()
        .field("optimizeForManyScreenshots", &ScreenShot::optimizeForManyScreenshots)
        .enumField("format", &ScreenShot::format, {"RAW", "JPG", "PNG", "PPM"})
        .field("folder", &ScreenShot::folder)
        // The registry reads only plain values as state; these three show through their own getters.
        .custom("rect", "private state", PrivateState,
                [](const ScreenShot& s) {
                    return detail::FormatFloat(s.rect.x) + " " + detail::FormatFloat(s.rect.y) + " " +
                           detail::FormatFloat(s.rect.width) + " " + detail::FormatFloat(s.rect.height);
                })
        .custom("renderTexture", "private state", PrivateState,
                [](const ScreenShot& s) {
                    return s.renderTexture ? std::to_string(int(s.rect.width)) + "x" + std::to_string(int(s.rect.height))
                                           : std::string("none");
                })
        .custom("screenShot", "private state", PrivateState,
                [](const ScreenShot& s) {
                    return s.screenShot ? std::to_string(s.screenShot->width) + "x" + std::to_string(s.screenShot->height)
                                        : std::string("none");
                })
        .state("counter", &ScreenShot::counter)
        .state("captureScreenshot", &ScreenShot::captureScreenshot)
        .state("captureVideo", &ScreenShot::captureVideo)
        .handler("CaptureScreenshot", &ScreenShot::CaptureScreenshot);
}

const char* ScreenShot::Extension(Format f) {
    switch (f) {
        case Format::RAW: return "raw";
        case Format::JPG: return "jpg";
        case Format::PNG: return "png";
        default: return "ppm";
    }
}

void ScreenShot::CaptureScreenshot() { captureScreenshot = true; }

void ScreenShot::Update() {
    captureScreenshot = captureScreenshot || Input::GetKeyDown("k");
    captureVideo = Input::GetKey("v");
    if (!captureScreenshot && !captureVideo) return;
    captureScreenshot = false;  // K and V in one frame: still one capture
    Capture();
}

void ScreenShot::Capture() {
    Runtime* runtime = Runtime::current();
    if (!runtime) return;
    ScreenshotSystem& shots = ScreenshotSystem::Of(*runtime);
    RenderSystem* renderer = runtime->system<RenderSystem>();
    if (!renderer) {
        shots.WarnOnce("no renderer: screenshots need rendering");
        return;
    }
    Camera* camera = gameObject()->GetComponent<Camera>();
    if (!camera) {
        shots.WarnOnce("no screenshot: " + gameObject()->path() + " has no Camera to capture");
        return;
    }

    Job job;
    if (hideGameObject) hideGameObject->SetActive(false);
    if (!renderTexture) {
        rect = {0, 0, float(captureWidth), float(captureHeight)};
        renderTexture = renderer->NewTarget();
        screenShot = std::make_unique<CaptureImage>();
        screenShot->width = captureWidth;
        screenShot->height = captureHeight;
    }
    const int width = int(rect.width), height = int(rect.height);
    std::string error;
    // Read straight into the job's buffer as the GPU gives it fastest (4 bytes a pixel): the
    // writer drops the fourth byte, so the frame pays for the read alone, with no copy.
    job.data = shots.TakeBuffer(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const bool taken = renderer->RenderCamera(*camera, width, height, *renderTexture, &error) &&
                       renderer->ReadRgbx(*renderTexture, job.data, &error);
    if (!taken) {
        if (hideGameObject) hideGameObject->SetActive(true);
        shots.WarnOnce("no screenshot of " + std::to_string(width) + "x" + std::to_string(height) + ": " + error);
        DropCaptureTexture();  // built again, from the current size, at the next try
        return;
    }

    job.filename = uniqueFilename(width, height);
    if (!folderError_.empty()) {
        // Same line as the writer's own failures: the file, then the reason.
        Log::Warning("Could not write screenshot " + job.filename + ": " + folderError_);
    } else {
        // The name was free a moment ago; should something take it meanwhile, the writer moves
        // on to the next number rather than overwrite.
        job.nameFor = [width, height, dir = folder, ext = Extension(format)](int n) {
            return FileName(dir, width, height, n, ext);
        };
        job.firstNumber = lastNumber_;
        job.pixels = Pixels::Rgbx;
        switch (format) {
            case Format::PNG:
                job.encode = Job::Png;  // encoded by the writer, off the frame
                break;
            case Format::JPG:
                job.encode = Job::Jpeg;
                job.jpegQuality = kJpegQuality;
                break;
            case Format::RAW: break;  // the pixel block alone
            default:  // a PPM holds its top row first; the block from the GPU is bottom row first
                job.header = PpmHeader(width, height);
                job.rowBytes = static_cast<size_t>(width) * 3;
        }
        job.width = width;
        job.height = height;
        shots.Submit(std::move(job));
    }

    if (hideGameObject) hideGameObject->SetActive(true);
    if (!optimizeForManyScreenshots) DropCaptureTexture();
}

void ScreenShot::DropCaptureTexture() {
    renderTexture.reset();
    screenShot.reset();
}

std::string ScreenShot::uniqueFilename(int width, int height) {
    if (folder.empty() || !folderError_.empty()) {
        const bool first = folder.empty();
        // The runtime has no editing environment, so the folder is always the data folder's own.
        if (first) folder = JoinPath(DataFolder(), "screenshots");
        folderError_.clear();
        if (!CreateFolders(folder, &folderError_) && folderError_.empty()) folderError_ = "cannot create " + folder;
        if (first) {
            // What a kill during an earlier write left behind (never a file of anyone else's).
            RemoveStaleTempFiles(folder, "screen_*");
            const std::string pattern = "screen_" + std::to_string(width) + "x" + std::to_string(height) + "*." +
                                        Extension(format);
            counter = static_cast<int>(ListFiles(folder, pattern).size());
        }
    }
    // Counted, not searched: a gap in the numbers or a folder given by the scene can put the
    // count on a file already there. Step past it; the file stays as it is.
    int number = counter;
    for (int i = 0; i < kMaxSkippedNames && NameTaken(FileName(folder, width, height, number, Extension(format))); ++i) ++number;
    lastNumber_ = number;
    counter = number + 1;
    return FileName(folder, width, height, number, Extension(format));
}

// --- ScreenshotSystem ---------------------------------------------------------------------------

ScreenshotSystem::ScreenshotSystem(ScreenshotWriter::Options options) {
    options.log = [](bool warning, const std::string& line) {
        if (warning) Log::Warning(line);
        else Log::Info(line);
    };
    writer_ = std::make_unique<ScreenshotWriter>(std::move(options));
}

ScreenshotSystem::~ScreenshotSystem() { writer_.reset(); }

ScreenshotSystem& ScreenshotSystem::Of(Runtime& runtime) {
    if (auto* s = runtime.system<ScreenshotSystem>()) return *s;
    return *runtime.AddSystem(std::make_unique<ScreenshotSystem>());
}

void ScreenshotSystem::Submit(Job job) {
    job.onDone = [this](const WriteResult& r) {
        std::lock_guard lock(mutex_);
        results_.push_back(r);
        if (results_.size() > kKeptResults) results_.pop_front();
    };
    writer_->Submit(std::move(job));
}

std::vector<uint8_t> ScreenshotSystem::TakeBufferCopy(std::span<const uint8_t> pixels) {
    return writer_->TakeBufferCopy(pixels);
}

std::vector<uint8_t> ScreenshotSystem::TakeBuffer(size_t size) { return writer_->TakeBuffer(size); }

void ScreenshotSystem::WaitIdle() { writer_->WaitIdle(); }

std::vector<WriteResult> ScreenshotSystem::Results() const {
    std::lock_guard lock(mutex_);
    return {results_.begin(), results_.end()};
}

ScreenshotWriter::Stats ScreenshotSystem::Stats() const { return writer_->GetStats(); }

bool ScreenshotSystem::WarnOnce(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        if (!warned_.insert(text).second) return false;
    }
    Log::Warning(text);
    return true;
}

// --- CaptureOnLoad ------------------------------------------------------------------------------

void CaptureOnLoad::SceneLoaded(Scene&) { pending_ = true; }

void CaptureOnLoad::LatePhase() {
    if (!pending_) return;
    pending_ = false;
    Camera* camera = Camera::main();
    if (!camera) return;
    auto* shot = camera->gameObject()->GetComponent<ScreenShot>();
    if (!shot) shot = camera->gameObject()->AddComponent<ScreenShot>();
    shot->CaptureScreenshot();
}

}  // namespace hh::shot
