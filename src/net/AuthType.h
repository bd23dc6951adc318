#pragma once

// The kind of sign-in identity; travels as a signed fixed 32-bit integer.
enum class AuthType : int { None = 0, Guest = 1, Id = 2, Firebase = 3 };

// The authentication service's identity provider that signs the player in.
enum class FirebaseAuthProvider : int { Anonymously = 0, Google = 1, Apple = 2, Facebook = 3 };
