// Small vector math shared by every platform piece.
//
// Conventions: +Y up, +X right, +Z forward (left-handed, so a positive yaw turns right);
// an object's forward axis is its rotation applied to +Z
// (forward = rotation * (0,0,1)), like the scene files' "forward axis". Euler angles are degrees,
// applied in the order Z, then X, then Y (roll, pitch, yaw), so yaw turns about world up.
// Matrices are column-major 4x4 (m[col*4+row]), as OpenGL expects.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace hh {

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vec3& operator+=(Vec3 b) { x += b.x; y += b.y; z += b.z; return *this; }
    Vec3& operator-=(Vec3 b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
};

inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
inline Vec3 Normalize(Vec3 a) { float l = Length(a); return l > 0 ? a / l : Vec3{}; }
inline Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Moves from `current` towards `target` by at most `maxStep`, landing exactly on the target
// when the remaining distance is not more than the step.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep) {
    Vec3 d = target - current;
    float dist = Length(d);
    if (dist <= maxStep || dist == 0.0f) return target;
    return current + d / dist * maxStep;
}

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat AxisAngle(Vec3 axis, float degrees) {
        float h = degrees * kDegToRad * 0.5f;
        Vec3 n = Normalize(axis);
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Euler degrees (pitch about X, yaw about Y, roll about Z), applied Z, X, Y.
    static Quat Euler(Vec3 e) {
        return AxisAngle({0, 1, 0}, e.y) * AxisAngle({1, 0, 0}, e.x) * AxisAngle({0, 0, 1}, e.z);
    }
    // Inverse of Euler(): angles in degrees, pitch in [-90, 90], yaw and roll in [0, 360).
    Vec3 ToEuler() const {
        // Rotation matrix entries of this quaternion.
        float m12 = 2 * (y * z - w * x);  // row 1, col 2
        float sp = std::clamp(-m12, -1.0f, 1.0f);
        float pitch = std::asin(sp);
        float yaw, roll;
        if (std::fabs(sp) < 0.9999f) {
            yaw = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
            roll = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
        } else {
            yaw = std::atan2(-(2 * (x * z - w * y)), 1 - 2 * (y * y + z * z));
            roll = 0;
        }
        auto wrap = [](float deg) { deg = std::fmod(deg, 360.0f); return deg < 0 ? deg + 360.0f : deg; };
        return {pitch * kRadToDeg, wrap(yaw * kRadToDeg), wrap(roll * kRadToDeg)};
    }
    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vec3 operator*(Quat q, Vec3 v) {
        Vec3 u{q.x, q.y, q.z};
        Vec3 t = 2.0f * Cross(u, v);
        return v + q.w * t + Cross(u, t);
    }
    Quat Conjugate() const { return {-x, -y, -z, w}; }
    // Rotation that turns +Z towards `forward` with +Y kept up.
    static Quat LookRotation(Vec3 forward) {
        Vec3 f = Normalize(forward);
        if (Length(f) == 0) return {};
        float yaw = std::atan2(f.x, f.z) * kRadToDeg;
        float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRadToDeg;
        return Euler({pitch, yaw, 0});
    }
};

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat q, Vec3 s) {
        Mat4 r;
        Vec3 cx = q * Vec3{1, 0, 0} * s.x, cy = q * Vec3{0, 1, 0} * s.y, cz = q * Vec3{0, 0, 1} * s.z;
        r.m = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
        return r;
    }
    // Perspective projection; fovY in degrees, OpenGL clip space.
    static Mat4 Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
        float f = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
        Mat4 r;
        r.m = {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (zFar + zNear) / (zNear - zFar), -1,
               0, 0, 2 * zFar * zNear / (zNear - zFar), 0};
        return r;
    }
    // View matrix of a camera at `eye` with rotation `q` looking along q * +Z.
    static Mat4 View(Vec3 eye, Quat q) {
        // Camera space looks down -Z in OpenGL with +X right; our forward is +Z and +X stays on
        // the right, so only Z flips (the view is a mirror: renderers flip triangle winding).
        Quat inv = q.Conjugate();
        Mat4 rot = TRS({}, inv, {1, 1, 1});
        Mat4 flip;
        flip.m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
        Mat4 tr = TRS(-eye, {}, {1, 1, 1});
        return flip * rot * tr;
    }
    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += a.at(rr, k) * b.at(k, c);
                r.at(rr, c) = s;
            }
        return r;
    }
    Vec3 TransformPoint(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
};

}  // namespace hh
