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

// The quantities derived from the zone area, each of kInputs doubles, as the loops give them: NaN
// for NaN in any argument, quietly (the first NaN); NaN with the invalid operation added to raised
// for an argument out of its range (a latitude beyond the poles, an infinity, a cell that is none,
// an area beyond the pole's), which the computation refuses with std::invalid_argument.
using DerivedFunction = double (*)(const tarvik::ZoneCalculation&, const double*);

double Band(const tarvik::ZoneCalculation& c, const double* x) { return c.BandArea(x[0], x[1], 0).value; }
double Cell(const tarvik::ZoneCalculation& c, const double* x) { return c.CellArea(x[0], x[1], x[2], x[3], 0).value; }
double Authalic(const tarvik::ZoneCalculation& c, const double* x) { return c.AuthalicLatitude(x[0], 0).value; }
double InverseAuthalic(const tarvik::ZoneCalculation& c, const double* x) {
    return c.InverseAuthalicLatitude(x[0], 0).value;
}
double OfZoneArea(const tarvik::ZoneCalculation& c, const double* x) { return c.LatitudeOfZoneArea(x[0], 0).value; }

// The inner loop of a derived quantity, its floating-point status kept as ZoneLoop keeps it.
template <typename Input, int kInputs, DerivedFunction kFunction>
void DerivedLoop(char** args, const npy_intp* dimensions, const npy_intp* steps, void* data) {
    const auto& calculation = *static_cast<const tarvik::ZoneCalculation*>(data);
    std::fexcept_t status;
    std::fegetexceptflag(&status, FE_ALL_EXCEPT);
    int raised = 0;
    const npy_intp count = dimensions[0];
    const char* in[kInputs];
    for (int k = 0; k < kInputs; ++k) in[k] = args[k];
    char* out = args[kInputs];
    for (npy_intp i = 0; i < count; ++i) {
        double x[kInputs];
        const double* nan = nullptr;
        for (int k = 0; k < kInputs; ++k) {
            x[k] = static_cast<double>(*reinterpret_cast<const Input*>(in[k]));
            if (!nan && std::isnan(x[k])) nan = &x[k];
            in[k] += steps[k];
        }
        double result;
        if (nan) {
            result = *nan;
        } else {
            try {
                result = kFunction(calculation, x);
                // Of finite arguments: a band or cell beyond the largest double (an ellipsoid far
                // larger than the Earth, whose zone to the pole is a double all the same).
                if (std::isinf(result)) raised |= FE_OVERFLOW;
            } catch (...) {
                result = kNaN;
                raised |= FE_INVALID;
            }
        }
        *reinterpret_cast<double*>(out) = result;
        out += steps[kInputs];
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

PyUFuncGenericFunction kBandLoops[] = {DerivedLoop<float, 2, Band>, DerivedLoop<double, 2, Band>};
PyUFuncGenericFunction kCellLoops[] = {DerivedLoop<float, 4, Cell>, DerivedLoop<double, 4, Cell>};
PyUFuncGenericFunction kAuthalicLoops[] = {DerivedLoop<float, 1, Authalic>, DerivedLoop<double, 1, Authalic>};
PyUFuncGenericFunction kInverseAuthalicLoops[] = {DerivedLoop<float, 1, InverseAuthalic>,
                                                  DerivedLoop<double, 1, InverseAuthalic>};
PyUFuncGenericFunction kOfZoneAreaLoops[] = {DerivedLoop<float, 1, OfZoneArea>, DerivedLoop<double, 1, OfZoneArea>};
char kTwoInputsTypes[] = {NPY_FLOAT, NPY_FLOAT, NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE};
char kFourInputsTypes[] = {NPY_FLOAT,  NPY_FLOAT,  NPY_FLOAT,  NPY_FLOAT,  NPY_DOUBLE,
                           NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE, NPY_DOUBLE};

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

const char kBandDoc[] =
    "The area in square metres of the band between the parallels phi1 and phi2 in degrees,\n"
    "z(phi2) - z(phi1): negative where phi2 lies south of phi1, 0 where they are one.\n"
    "\n"
    "On the Bessel 1841 ellipsoid (an Ellipsoid's method: on that one), correctly rounded:\n"
    "the float64 nearest the exact difference, never the difference of two rounded zones,\n"
    "the same bits as tarvik-zone --band. Element-wise, with broadcasting, out= and where=.\n"
    "\n"
    "NaN gives NaN. A latitude beyond the poles (|phi| > 90, an infinity) gives NaN with\n"
    "numpy's invalid-operation warning (a FloatingPointError under\n"
    "np.errstate(invalid='raise')); a band beyond the largest float64 (of an ellipsoid far\n"
    "larger than the Earth) gives inf with the overflow warning. Objects and texts are a\n"
    "TypeError.\n"
    "\n"
    "Example\n"
    "-------\n"
    ">>> tarvik.band_area([0, 60, 60.0001], [30, 60.0001, 60])\n"
    "array([ 1.27060923e+14,  2.23750513e+08, -2.23750513e+08])\n";

const char kCellDoc[] =
    "The area in square metres of the cell between the parallels phi1 and phi2 and the\n"
    "meridians lam1 and lam2, all in degrees: band_area(phi1, phi2) (lam2 - lam1) / 360,\n"
    "the difference of the longitudes taken exactly; it must lie in (0, 360].\n"
    "\n"
    "On the Bessel 1841 ellipsoid (an Ellipsoid's method: on that one), correctly rounded:\n"
    "the float64 nearest the exact value, the same bits as tarvik-zone --longitude-step.\n"
    "Element-wise, with broadcasting (a grid's row areas from its parallels), out= and where=.\n"
    "\n"
    "NaN gives NaN. A latitude beyond the poles, an infinity, or longitudes that make no\n"
    "cell give NaN with numpy's invalid-operation warning (a FloatingPointError under\n"
    "np.errstate(invalid='raise')); a cell beyond the largest float64 gives inf with the\n"
    "overflow warning. Objects and texts are a TypeError.\n"
    "\n"
    "Example\n"
    "-------\n"
    "The row areas of a grid of 1/120 degree, one cell of each row:\n"
    "\n"
    ">>> lat = np.arange(-90 * 120, 90 * 120 + 1) / 120\n"
    ">>> rows = tarvik.cell_area(lat[:-1], lat[1:], 0, 1 / 120)\n"
    ">>> rows.shape\n"
    "(21600,)\n"
    ">>> print(rows[10800])\n"
    "854615.5868120514\n";

const char kAuthalicDoc[] =
    "The authalic latitude xi in degrees of a geographic latitude phi in degrees: the\n"
    "latitude of the sphere of the ellipsoid's surface at which the sphere's zone is the\n"
    "same share of its half, sin xi = z(phi) / z(90).\n"
    "\n"
    "On the Bessel 1841 ellipsoid (an Ellipsoid's method: on that one), correctly rounded:\n"
    "the float64 nearest the exact value, the same bits as tarvik-zone --authalic.\n"
    "Element-wise, with broadcasting, out= and where=.\n"
    "\n"
    "NaN gives NaN. A latitude beyond the poles (|phi| > 90, an infinity) gives NaN with\n"
    "numpy's invalid-operation warning (a FloatingPointError under\n"
    "np.errstate(invalid='raise')). Objects and texts are a TypeError.\n"
    "\n"
    "Example\n"
    "-------\n"
    ">>> print(tarvik.authalic_latitude(45.0))\n"
    "44.872087647824145\n";

const char kInverseAuthalicDoc[] =
    "The geographic latitude phi in degrees whose authalic latitude is xi in degrees:\n"
    "the inverse of authalic_latitude.\n"
    "\n"
    "On the Bessel 1841 ellipsoid (an Ellipsoid's method: on that one), correctly rounded:\n"
    "the float64 nearest the exact value, the same bits as tarvik-zone --inverse-authalic.\n"
    "Element-wise, with broadcasting, out= and where=.\n"
    "\n"
    "NaN gives NaN. An authalic latitude beyond the poles (|xi| > 90, an infinity) gives\n"
    "NaN with numpy's invalid-operation warning (a FloatingPointError under\n"
    "np.errstate(invalid='raise')). Objects and texts are a TypeError.\n"
    "\n"
    "Example\n"
    "-------\n"
    ">>> print(tarvik.inverse_authalic_latitude(30.0))\n"
    "30.110917636644363\n";

const char kOfZoneAreaDoc[] =
    "The geographic latitude phi in degrees whose zone area z(phi) is z square metres:\n"
    "the inverse of zone_area, for |z| up to z(90).\n"
    "\n"
    "On the Bessel 1841 ellipsoid (an Ellipsoid's method: on that one), correctly rounded:\n"
    "the float64 nearest the exact value, the same bits as tarvik-zone --from-area.\n"
    "Element-wise, with broadcasting, out= and where=.\n"
    "\n"
    "NaN gives NaN. An area beyond the pole's (|z| > z(90), an infinity) gives NaN with\n"
    "numpy's invalid-operation warning (a FloatingPointError under\n"
    "np.errstate(invalid='raise')). z(90) is no float64, and zone_area(90), the float64\n"
    "nearest it, may lie beyond it (on some ellipsoids; not on Bessel's). Objects and texts\n"
    "are a TypeError.\n"
    "\n"
    "Example\n"
    "-------\n"
    ">>> print(tarvik.latitude_of_zone_area(1e14))\n"
    "23.183592105745976\n";

// The ufuncs in the order of their names: each with its loops, types, inputs, outputs and text.
struct UfuncKind {
    const char* name;
    PyUFuncGenericFunction* loops;
    char* types;
    int inputs;
    int outputs;
    const char* doc;
};
const UfuncKind kUfuncs[] = {
    {"geocentric_latitude", kPsiLoops, kOneResultTypes, 1, 1, kPsiDoc},
    {"zone_area", kZLoops, kOneResultTypes, 1, 1, kZDoc},
    {"zone", kBothLoops, kTwoResultsTypes, 1, 2, kBothDoc},
    {"band_area", kBandLoops, kTwoInputsTypes, 2, 1, kBandDoc},
    {"cell_area", kCellLoops, kFourInputsTypes, 4, 1, kCellDoc},
    {"authalic_latitude", kAuthalicLoops, kOneResultTypes, 1, 1, kAuthalicDoc},
    {"inverse_authalic_latitude", kInverseAuthalicLoops, kOneResultTypes, 1, 1, kInverseAuthalicDoc},
    {"latitude_of_zone_area", kOfZoneAreaLoops, kOneResultTypes, 1, 1, kOfZoneAreaDoc},
};
constexpr int kUfuncCount = sizeof kUfuncs / sizeof kUfuncs[0];

// An ellipsoid's computation and the loop data of its ufuncs, which hold it through their obj
// member (numpy releases that reference with the ufunc) as a capsule.
// Its ufuncs' names are "KEY.zone" and so on, where KEY names the ellipsoid in tarvik._registry:
// pickle finds a ufunc by its name, and a process that unpickles one makes the ellipsoid there.
struct Ellipsoid {
    Ellipsoid(const tarvik::EllipsoidDefinition& definition, const std::string& key) : calculation(definition) {
        for (int i = 0; i < kUfuncCount; ++i) {
            names[i] = key + "." + kUfuncs[i].name;
            namePointers[i] = names[i].c_str();
        }
    }
    tarvik::ZoneCalculation calculation;
    void* data[kLoopCount] = {&calculation, &calculation};
    std::string names[kUfuncCount];
    const char* namePointers[kUfuncCount];
};

constexpr const char* kCapsuleName = "tarvik._tarvik.Ellipsoid";

void DeleteEllipsoid(PyObject* capsule) {
    delete static_cast<Ellipsoid*>(PyCapsule_GetPointer(capsule, kCapsuleName));
}

// The ufuncs of kUfuncs on the given loop data, as a tuple; owner, if given, lives as long as each
// of them.
PyObject* MakeUfuncs(void** data, PyObject* owner, const char* const names[kUfuncCount]) {
    PyObject* ufuncs = PyTuple_New(kUfuncCount);
    if (!ufuncs) return nullptr;
    for (int i = 0; i < kUfuncCount; ++i) {
        const UfuncKind& kind = kUfuncs[i];
        PyObject* ufunc = PyUFunc_FromFuncAndData(kind.loops, data, kind.types, kLoopCount, kind.inputs, kind.outputs,
                                                  PyUFunc_None, names[i], kind.doc, 0);
        if (!ufunc) {
            Py_DECREF(ufuncs);
            return nullptr;
        }
        if (owner) {
            Py_INCREF(owner);
            reinterpret_cast<PyUFuncObject*>(ufunc)->obj = owner;
        }
        PyTuple_SET_ITEM(ufuncs, i, ufunc);
    }
    return ufuncs;
}

const char* const kUfuncNames[kUfuncCount] = {kUfuncs[0].name, kUfuncs[1].name, kUfuncs[2].name, kUfuncs[3].name,
                                              kUfuncs[4].name, kUfuncs[5].name, kUfuncs[6].name, kUfuncs[7].name};

// _ellipsoid(a, f, key) -> (capsule, geocentric_latitude, zone_area, zone, band_area, cell_area,
// authalic_latitude, inverse_authalic_latitude, latitude_of_zone_area): the computation of the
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
    PyObject* result = Py_BuildValue("(NN)", capsule, ufuncs);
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
    {"_ellipsoid", MakeEllipsoid, METH_VARARGS, "(a, f, key) -> (capsule, (the ufuncs of _ufunc_names))"},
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
    for (int i = 0; i < kUfuncCount; ++i) {
        if (PyModule_AddObjectRef(module, kUfuncNames[i], PyTuple_GET_ITEM(ufuncs, i)) < 0) {
            Py_DECREF(ufuncs);
            Py_DECREF(module);
            return nullptr;
        }
    }
    Py_DECREF(ufuncs);
    // The names in the order of _ellipsoid's ufuncs, for the package's Ellipsoid.
    PyObject* names = PyTuple_New(kUfuncCount);
    if (!names) {
        Py_DECREF(module);
        return nullptr;
    }
    for (int i = 0; i < kUfuncCount; ++i) {
        PyObject* name = PyUnicode_FromString(kUfuncNames[i]);
        if (!name) {
            Py_DECREF(names);
            Py_DECREF(module);
            return nullptr;
        }
        PyTuple_SET_ITEM(names, i, name);
    }
    const int added = PyModule_AddObjectRef(module, "_ufunc_names", names);
    Py_DECREF(names);
    if (added < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
