// tests/commun.h — aides partagées des tests : comparaison à une tolérance
// nommée et capture des flux de la console.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

// Tolérances nommées.
constexpr double TOL_FLOAT = 1e-6;  // un float autour de 1
constexpr double TOL_PIXEL = 1.0;   // un pixel de rendu

// Égalité à une tolérance près, avec les trois valeurs dans le message.
inline ::testing::AssertionResult procheDe(double attendu, double obtenu, double tolerance)
{
    if (std::fabs(attendu - obtenu) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "attendu " << attendu << ", obtenu " << obtenu
                                         << ", tolérance " << tolerance;
}

// Capture de la sortie standard pendant l'exécution de f.
template <typename F> std::string sortieDe(F f)
{
    std::fflush(stdout);
    ::testing::internal::CaptureStdout();
    f();
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// Capture de la sortie d'erreur pendant l'exécution de f.
template <typename F> std::string erreurDe(F f)
{
    std::fflush(stderr);
    ::testing::internal::CaptureStderr();
    f();
    std::fflush(stderr);
    return ::testing::internal::GetCapturedStderr();
}
