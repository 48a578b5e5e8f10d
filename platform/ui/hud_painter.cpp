/*
 * Uploads a finished list of triangles and draws it over the current framebuffer with a single
 * shader program. Create builds the GL objects in order (program, glyph atlas texture, vertex
 * array with its buffer) and returns null with a reason as soon as a step it checks fails. Draw
 * then reuses those objects, sets the GL state it depends on itself, and enlarges the vertex
 * buffer when a mesh outgrows it. The destructor releases whatever Create had made by then.
 */
#include "platform/ui/hud_painter.h"

#include "platform/render/gl.h"

#include <cstddef>

#include "platform/ui/font.h"

namespace hh {

namespace {

// Neither shader text has a version line, because Create puts the one for the current context in
// front. The position formula maps window pixels to clip space: in a 1920 wide window x = 960
// gives 960 / 1920 * 2 - 1 = 0, the middle.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas has one channel, read as coverage that scales the vertex alpha. A fully covered texel
// therefore leaves a solid shape's colour unchanged.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

// Returns 0 on failure with the driver's log in `error`, cut to fit 1024 bytes. The caller owns a
// shader that is returned.
GLuint Compile(GLenum type, const std::string& source, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        *error = std::string("HUD shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

std::unique_ptr<HudPainter> HudPainter::Create(const Font* font, std::string* error) {
    if (!glGetString(GL_VERSION)) {
        *error = "no OpenGL context is current";
        return nullptr;
    }
    const bool gles = !gl::IsDesktop();
    const int version = gl::Version();
    if ((gles && version < 30) || (!gles && version < 33)) {
        *error = std::string("the HUD needs OpenGL 3.3 or OpenGL ES 3.0; the context offers ") +
                 reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return nullptr;
    }
    const std::string header = gles ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, header + kVertex, error);
    if (!vs) return nullptr;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + kFragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    // From here the unique_ptr owns the GL names, so an early return frees them.
    std::unique_ptr<HudPainter> p(new HudPainter());
    p->program_ = glCreateProgram();
    glAttachShader(p->program_, vs);
    glAttachShader(p->program_, fs);
    glLinkProgram(p->program_);
    // A shader attached to a program is only marked for deletion, so it lives until the program
    // goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(p->program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(p->program_, sizeof log, nullptr, log);
        *error = std::string("HUD shaders do not link: ") + log;
        return nullptr;  // the destructor frees the program
    }
    p->screenLocation_ = glGetUniformLocation(p->program_, "uScreen");
    p->atlasLocation_ = glGetUniformLocation(p->program_, "uAtlas");

    glGenTextures(1, &p->texture_);
    glBindTexture(GL_TEXTURE_2D, p->texture_);
    // Atlas rows are single bytes without padding. With the default alignment of 4, a row of 510
    // texels would be read as 512 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const unsigned char white = 255;
    const int size = font ? font->atlasSize() : 1;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, font ? font->atlas().data() : &white);
    // The default minifying filter expects mipmaps; with none uploaded the texture would be
    // incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenVertexArrays(1, &p->vao_);
    glGenBuffers(1, &p->vbo_);
    glBindVertexArray(p->vao_);
    // The buffer must be bound before the attribute pointers are set, since each pointer records
    // the buffer bound at that moment. Draw can later resize the storage under the same name
    // without setting them again.
    glBindBuffer(GL_ARRAY_BUFFER, p->vbo_);
    const GLsizei stride = sizeof(HudVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(HudVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(HudVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(HudVertex, r)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return p;
}

HudPainter::~HudPainter() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (program_) glDeleteProgram(program_);
}

void HudPainter::Draw(const std::vector<HudVertex>& mesh, int width, int height) {
    // An empty mesh returns before any GL call, so the viewport and other state stay as they were.
    if (mesh.empty() || width <= 0 || height <= 0) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of one so that an opaque target stays opaque: 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenLocation_, float(width), float(height));
    glUniform1i(atlasLocation_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto bytes = static_cast<GLsizeiptr>(mesh.size() * sizeof(HudVertex));
    // Counted in vertices, not bytes: a first mesh of 600 reserves 1200, and a later one of 900
    // then fits.
    if (mesh.size() > capacity_) {
        // Grow with room to spare: the HUD changes size as prompts come and go.
        capacity_ = mesh.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(HudVertex)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, mesh.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh.size()));
    // Bindings and blending are reset, but depth test, culling and scissor stay disabled; a later
    // pass that needs them has to enable them.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}

}  // namespace hh
