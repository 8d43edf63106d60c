#!/bin/sh
# The build with fused multiply-adds defines no function that the portable code could share: an
# inline function or template instantiation emitted there without the build's namespace would be
# one copy among the program's, which the linker may pick for the portable callers too, and a
# processor without AVX would then meet an instruction that it lacks.
#   fma_build_symbols.sh NM OBJECT...
nm=$1
shift
for object in "$@"; do
  case $object in *FmaBuild.cpp.o*) ;; *) continue ;; esac
  # Weak definitions (W) are the ones the linker chooses among; a strong one outside the namespace
  # (T) would at least clash at link time with the portable build's, and local ones (t: the
  # sanitizers' constructors, for one) stay in the object.
  shared=$("$nm" -C "$object" | awk '$2 == "W" || $2 == "T"' | grep -v '::fma::')
  if [ -n "$shared" ]; then
    echo "functions outside the fma build's namespace in $object:" >&2
    echo "$shared" >&2
    exit 1
  fi
  echo "$object: every function in the fma build's namespace"
  exit 0
done
echo "no object of FmaBuild.cpp among the core's" >&2
exit 1
