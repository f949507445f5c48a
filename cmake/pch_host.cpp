// Compiled only to make a precompiled header (see cmake/Pch.cmake).
