// The Python extension tarvik._tarvik: the computation as numpy ufuncs, and the texts of the window.
//
// Each ufunc has one inner loop per input type (float32 and float64; numpy casts integers and
// booleans to one of them, both exactly) and takes the ZoneCalculation of its ellipsoid as its loop
// data, so that numpy itself does the broadcasting, out=, where=, strides, casting and the calls to
// __array_ufunc__ of other array types. numpy releases the interpreter lock around these loops,
// since they touch no Python object; the computation is const and keeps no state of its own besides
// an atomic counter, so threads may run it on the same ellipsoid at once.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#include <numpy/arrayobject.h>
#include <numpy/ufuncobject.h>

#include <cfenv>
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "core/DecimalDigits.h"
#include "core/Ellipsoids.h"
#include "core/FloatingPointError.h"
#include "core/ZoneCalculation.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// psi in degrees and z of one latitude, as the loops give them: NaN for NaN, quietly; NaN for a
// latitude beyond the poles (an infinity among them), with the invalid operation added to raised.
// The computation itself never fails within the poles for an ellipsoid that was accepted (its zone
// area at 90 degrees is finite, and z grows with |phi|); should it all the same, the element is
// NaN and invalid, as no exception may leave a loop.
void Evaluate(const tarvik::ZoneCalculation& calculation, double phi, double& psi, double& z, int& raised) {
    if (std::isnan(phi)) {
        psi = z = phi;
        return;
    }
    if (!(std::fabs(phi) <= 90.0)) {
        psi = z = kNaN;
        raised |= FE_INVALID;
        return;
    }
    try {
        const tarvik::ZoneResult result = calculation.Calculate(phi, 0);
        psi = result.psiDegrees;
        z = result.z;
    } catch (...) {
        psi = z = kNaN;
        raised |= FE_INVALID;
    }
}

enum class Results { Psi, Z, Both };

// The inner loop. numpy clears the floating-point status before a ufunc call and reads it after
// the last loop of the call (there may be several, one for each buffer of a cast input): so the
// loop leaves the status as it found it, dropping what the computation's own steps left behind
// (it tests its flags after each step and lets underflow and inexact results pass, which are
// normal there), and then raises the invalid operation for the latitudes beyond the poles.
template <typename Input, Results kResults>
void ZoneLoop(char** args, const npy_intp* dimensions, const npy_intp* steps, void* data) {
    const auto& calculation = *static_cast<const tarvik::ZoneCalculation*>(data);
    std::fexcept_t status;
    std::fegetexceptflag(&status, FE_ALL_EXCEPT);
    int raised = 0;
    const npy_intp count = dimensions[0];
    const char* in = args[0];
    char* first = args[1];
    char* second = kResults == Results::Both ? args[2] : nullptr;
    for (npy_intp i = 0; i < count; ++i) {
        double psi;
        double z;
        Evaluate(calculation, static_cast<double>(*reinterpret_cast<const Input*>(in)), psi, z, raised);
        if constexpr (kResults == Results::Psi) {
            *reinterpret_cast<double*>(first) = psi;
        } else if constexpr (kResults == Results::Z) {
            *reinterpret_cast<double*>(first) = z;
        } else {
            *reinterpret_cast<double*>(first) = psi;
            *reinterpret_cast<double*>(second) = z;
            second += steps[2];
        }
        in += steps[0];
        first += steps[1];
    }
    std::fesetexceptflag(&status, FE_ALL_EXCEPT);
    if (raised) std::feraiseexcept(raised);
}

// Loops in the order in which numpy tries them: float32 first, which takes float16, booleans and
// the 8- and 16-bit integers exactly, then float64 for the other integers and float64 itself.
PyUFuncGenericFunction kPsiLoops[] = {ZoneLoop<float, Results::Psi>, ZoneLoop<double, Results::Psi>};
PyUFuncGenericFunction kZLoops[] = {ZoneLoop<float, Results::Z>, ZoneLoop<double, Results::Z>};
PyUFuncGenericFunction kBothLoops[] = {ZoneLoop<float, Results::Both>, ZoneLoop<double, Results::Both>};
char kOneResultTypes[] = {NPY_FLOAT, NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE};
char kTwoResultsTypes[] = {NPY_FLOAT, NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE};
constexpr int kLoopCount = 2;

// numpy shows the signature line above these itself.
const char kPsiDoc[] =
    "The geocentric latitude psi in degrees of a geographic latitude phi in degrees.\n"
    "\n"
    "tan psi = (1 - e^2) tan phi on the Bessel 1841 ellipsoid (an Ellipsoid's method: on\n"
    "that one), correctly rounded: the float64 nearest the exact value, the same bits as\n"
    "tarvik-zone and the window give. Element-wise, with broadcasting, out= and where=.\n"
    "\n"
    "NaN gives NaN. A latitude beyond the poles (|phi| > 90, an infinity) gives NaN with\n"
    "numpy's invalid-operation warning (a FloatingPointError under\n"
    "np.errstate(invalid='raise')). Objects and texts are a TypeError.\n"
    "\n"
    "Example\n"
    "-------\n"
    ">>> tarvik.geocentric_latitude([0, 30, 90])\n"
    "array([ 0.        , 29.83413386, 90.        ])\n";

const char kZDoc[] =
    "The area z in square metres of the ellipsoid zone between the equator and the parallel\n"
    "of a geographic latitude phi in degrees (negative south of the equator).\n"
    "\n"
    "z = pi b^2 (sin phi / (1 - e^2 sin^2 phi) + atanh(e sin phi) / e) on the Bessel 1841\n"
    "ellipsoid (an Ellipsoid's method: on that one), correctly rounded: the float64\n"
    "nearest the exact value. Element-wise, with broadcasting, out= and where=.\n"
    "\n"
    "NaN gives NaN. A latitude beyond the poles (|phi| > 90, an infinity) gives NaN with\n"
    "numpy's invalid-operation warning (a FloatingPointError under\n"
    "np.errstate(invalid='raise')). Objects and texts are a TypeError.\n"
    "\n"
    "Example\n"
    "-------\n"
    ">>> tarvik.zone_area(np.array([30.0, -45.0]))\n"
    "array([ 1.27060923e+14, -1.79891848e+14])\n";

const char kBothDoc[] =
    "The geocentric latitude psi in degrees and the zone area z in square metres of a\n"
    "geographic latitude phi in degrees, from one evaluation: (psi, z).\n"
    "\n"
    "The same values as geocentric_latitude(phi) and zone_area(phi), each the float64\n"
    "nearest the exact value on the Bessel 1841 ellipsoid (an Ellipsoid's method: on\n"
    "that one). Element-wise, with broadcasting, out=(psi_out, z_out) and where=.\n"
    "\n"
    "NaN gives NaN. A latitude beyond the poles (|phi| > 90, an infinity) gives NaN with\n"
    "numpy's invalid-operation warning (a FloatingPointError under\n"
    "np.errstate(invalid='raise')). Objects and texts are a TypeError.\n"
    "\n"
    "Example\n"
    "-------\n"
    ">>> import numpy as np, tarvik\n"
    ">>> psi, z = tarvik.zone(np.array([0.0, 45.0, 90.0]))\n"
    ">>> psi\n"
    "array([ 0.        , 44.80815381, 90.        ])\n"
    ">>> z\n"
    "array([0.00000000e+00, 1.79891848e+14, 2.54975357e+14])\n";

// An ellipsoid's computation and the loop data of its ufuncs, which hold it through their obj
// member (numpy releases that reference with the ufunc) as a capsule.
// Its ufuncs' names are "KEY.zone" and so on, where KEY names the ellipsoid in tarvik._registry:
// pickle finds a ufunc by its name, and a process that unpickles one makes the ellipsoid there.
struct Ellipsoid {
    Ellipsoid(const tarvik::EllipsoidDefinition& definition, const std::string& key)
        : calculation(definition),
          names{key + ".geocentric_latitude", key + ".zone_area", key + ".zone"},
          namePointers{names[0].c_str(), names[1].c_str(), names[2].c_str()} {}
    tarvik::ZoneCalculation calculation;
    void* data[kLoopCount] = {&calculation, &calculation};
    std::string names[3];
    const char* namePointers[3];
};

constexpr const char* kCapsuleName = "tarvik._tarvik.Ellipsoid";

void DeleteEllipsoid(PyObject* capsule) {
    delete static_cast<Ellipsoid*>(PyCapsule_GetPointer(capsule, kCapsuleName));
}

// The three ufuncs on the given loop data; owner, if given, lives as long as each of them.
PyObject* MakeUfuncs(void** data, PyObject* owner, const char* const names[3]) {
    PyObject* psi = PyUFunc_FromFuncAndData(kPsiLoops, data, kOneResultTypes, kLoopCount, 1, 1, PyUFunc_None,
                                            names[0], kPsiDoc, 0);
    PyObject* z = PyUFunc_FromFuncAndData(kZLoops, data, kOneResultTypes, kLoopCount, 1, 1, PyUFunc_None, names[1],
                                          kZDoc, 0);
    PyObject* both = PyUFunc_FromFuncAndData(kBothLoops, data, kTwoResultsTypes, kLoopCount, 1, 2, PyUFunc_None,
                                             names[2], kBothDoc, 0);
    if (!psi || !z || !both) {
        Py_XDECREF(psi);
        Py_XDECREF(z);
        Py_XDECREF(both);
        return nullptr;
    }
    if (owner) {
        for (PyObject* ufunc : {psi, z, both}) {
            Py_INCREF(owner);
            reinterpret_cast<PyUFuncObject*>(ufunc)->obj = owner;
        }
    }
    return Py_BuildValue("(NNN)", psi, z, both);
}

const char* const kUfuncNames[3] = {"geocentric_latitude", "zone_area", "zone"};

// _ellipsoid(a, f, key) -> (capsule, geocentric_latitude, zone_area, zone): the computation of the
// ellipsoid of semi-major axis a and flattening f (texts: exact decimals, f also 1/decimal), its
// ufuncs named after key.
PyObject* MakeEllipsoid(PyObject*, PyObject* args) {
    const char* a;
    const char* f;
    const char* key;
    if (!PyArg_ParseTuple(args, "sss", &a, &f, &key)) return nullptr;
    Ellipsoid* ellipsoid;
    try {
        ellipsoid = new Ellipsoid(tarvik::EllipsoidDefinition{a, f}, key);
    } catch (const std::invalid_argument& error) {
        PyErr_Format(PyExc_ValueError, "a = %R, f = %R: %s", PyTuple_GET_ITEM(args, 0), PyTuple_GET_ITEM(args, 1),
                     error.what());
        return nullptr;
    } catch (const std::bad_alloc&) {
        return PyErr_NoMemory();
    }
    // The zone area grows with |phi|: where it is finite at the pole, it is finite everywhere.
    try {
        ellipsoid->calculation.Calculate(90.0, 0);
    } catch (const tarvik::FloatingPointError&) {
        delete ellipsoid;
        PyErr_Format(PyExc_ValueError, "a = %R, f = %R: the zone area at the pole is beyond the largest double",
                     PyTuple_GET_ITEM(args, 0), PyTuple_GET_ITEM(args, 1));
        return nullptr;
    }
    PyObject* capsule = PyCapsule_New(ellipsoid, kCapsuleName, DeleteEllipsoid);
    if (!capsule) {
        delete ellipsoid;
        return nullptr;
    }
    PyObject* ufuncs = MakeUfuncs(ellipsoid->data, capsule, ellipsoid->namePointers);
    if (!ufuncs) {
        Py_DECREF(capsule);
        return nullptr;
    }
    PyObject* result = Py_BuildValue("(NOOO)", capsule, PyTuple_GET_ITEM(ufuncs, 0), PyTuple_GET_ITEM(ufuncs, 1),
                                     PyTuple_GET_ITEM(ufuncs, 2));
    Py_DECREF(ufuncs);
    return result;
}

// _definition(name) -> (a, f), or None for a name that the computation does not know.
PyObject* Definition(PyObject*, PyObject* args) {
    const char* name;
    Py_ssize_t length;
    if (!PyArg_ParseTuple(args, "s#", &name, &length)) return nullptr;
    const auto definition = tarvik::Ellipsoids::ByName(std::string_view(name, static_cast<std::size_t>(length)));
    if (!definition) Py_RETURN_NONE;
    return Py_BuildValue("(ss)", definition->semiMajorAxis.c_str(), definition->flattening.c_str());
}

// _names() -> the names that _definition knows, "bessel" first.
PyObject* Names(PyObject*, PyObject*) {
    const auto names = tarvik::Ellipsoids::Names();
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(names.size()));
    if (!list) return nullptr;
    for (std::size_t i = 0; i < names.size(); ++i) {
        PyObject* text = PyUnicode_FromStringAndSize(names[i].data(), static_cast<Py_ssize_t>(names[i].size()));
        if (!text) {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), text);
    }
    return list;
}

// The text as the window and tarvik-zone write it: the exponent as "E".
PyObject* Text(const tarvik::DecimalDigits& value, int digits) {
    std::string text = value.GForm(digits);
    const std::size_t exponent = text.find('e');
    if (exponent != std::string::npos) text[exponent] = 'E';
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// _texts(capsule or None, phi, digits) -> (psi text, z text). 1 to 15 digits: the exact values
// rounded half away from zero; 16 and 17: the doubles' own values rounded, as tarvik-zone writes
// them (17 read back as the same double). The caller has checked phi (finite, within the poles)
// and digits (1 to 17).
PyObject* Texts(PyObject*, PyObject* args) {
    PyObject* owner;
    double phi;
    int digits;
    if (!PyArg_ParseTuple(args, "Odi", &owner, &phi, &digits)) return nullptr;
    const tarvik::ZoneCalculation* calculation = &tarvik::ZoneCalculation::Bessel();
    if (owner != Py_None) {
        auto* ellipsoid = static_cast<Ellipsoid*>(PyCapsule_GetPointer(owner, kCapsuleName));
        if (!ellipsoid) return nullptr;
        calculation = &ellipsoid->calculation;
    }
    if (!(std::fabs(phi) <= 90.0) || digits < 1 || digits > 17) {
        PyErr_SetString(PyExc_ValueError, "a latitude from -90 to 90 and 1 to 17 digits");
        return nullptr;
    }
    constexpr int kExactDigits = 15;
    try {
        const tarvik::ZoneResult result = calculation->Calculate(phi, digits <= kExactDigits ? digits : 0);
        if (digits <= kExactDigits) {
            return Py_BuildValue("(NN)", Text(result.psiText, digits), Text(result.zText, digits));
        }
        return Py_BuildValue("(NN)", Text(tarvik::DecimalDigits::OfDouble(result.psiDegrees, digits), digits),
                             Text(tarvik::DecimalDigits::OfDouble(result.z, digits), digits));
    } catch (const tarvik::FloatingPointError& error) {
        PyErr_Format(PyExc_FloatingPointError, "latitude %R: %s", PyTuple_GET_ITEM(args, 1), error.what());
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
    }
    return nullptr;
}

PyMethodDef kMethods[] = {
    {"_ellipsoid", MakeEllipsoid, METH_VARARGS, "(a, f, key) -> (capsule, geocentric_latitude, zone_area, zone)"},
    {"_definition", Definition, METH_VARARGS, "(name) -> (a, f) or None"},
    {"_names", Names, METH_NOARGS, "() -> the names of the known ellipsoids"},
    {"_texts", Texts, METH_VARARGS, "(capsule or None, phi, digits) -> (psi text, z text)"},
    {nullptr, nullptr, 0, nullptr},
};

PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT, "_tarvik", "The computation of tarvik as numpy ufuncs.", -1, kMethods,
    nullptr, nullptr, nullptr, nullptr,
};

// The Bessel ufuncs' loop data: the adopted ellipsoid's computation, which lives as long as the
// program.
void* kBesselData[kLoopCount];

}  // namespace

PyMODINIT_FUNC PyInit__tarvik() {
    import_array();
    import_umath();
    PyObject* module = PyModule_Create(&kModule);
    if (!module) return nullptr;
    void* bessel = const_cast<tarvik::ZoneCalculation*>(&tarvik::ZoneCalculation::Bessel());
    for (void*& data : kBesselData) data = bessel;
    PyObject* ufuncs = MakeUfuncs(kBesselData, nullptr, kUfuncNames);
    if (!ufuncs) {
        Py_DECREF(module);
        return nullptr;
    }
    for (int i = 0; i < 3; ++i) {
        if (PyModule_AddObjectRef(module, kUfuncNames[i], PyTuple_GET_ITEM(ufuncs, i)) < 0) {
            Py_DECREF(ufuncs);
            Py_DECREF(module);
            return nullptr;
        }
    }
    Py_DECREF(ufuncs);
    return module;
}
